/*
 * Checks how the CUPS mapping turns a destination's capabilities into a default device mode, paper
 * codes and a resolution, and turns a device mode back into job options and media names. Office()
 * builds one fully stocked destination that several tests share. The other tests fill a bare
 * CupsCapabilities so that only the fields under test are set.
 */
#include <gtest/gtest.h>

#include "platform/printing/cups/CupsMapping.h"

namespace ostrelin::platform::printing::cups {
namespace {

using Options = std::vector<std::pair<std::string, std::string>>;

// A destination as a typical office printer describes itself.
CupsCapabilities Office() {
    CupsCapabilities caps;
    // The order of MediaSupported sets the order of PaperCodesOf's result below. MediaSizes gives
    // dimensions for three names, including the bare "A5", whose name carries no size.
    caps.MediaSupported = {"iso_a4_210x297mm", "na_letter_8.5x11in", "iso_a3_297x420mm",
                           "om_small-photo_100x150mm", "A5"};
    caps.MediaSizes = {{"iso_a4_210x297mm", 21000, 29700},
                       {"na_letter_8.5x11in", 21590, 27940},
                       {"A5", 14800, 21000}};
    caps.MediaDefault = "iso_a4_210x297mm";
    caps.CopiesUpper = 999;
    caps.SidesSupported = {"one-sided", "two-sided-long-edge", "two-sided-short-edge"};
    // This default is expected back in the mode as kDuplexVertical.
    caps.SidesDefault = "two-sided-long-edge";
    caps.OrientationsSupported = {3, 4, 5, 6};
    caps.MediaSourcesSupported = {"auto", "tray-1", "manual"};
    // "auto" is expected to come out as bin 7.
    caps.MediaSourceDefault = "auto";
    caps.ResolutionX = caps.ResolutionY = 600;
    return caps;
}

TEST(CupsMapping, CapabilitiesBecomeDeclaredFieldsWithTheDestinationsDefaults) {
    const DeviceMode mode = DefaultDeviceModeOf(Office());
    EXPECT_EQ(mode.Fields, kFieldPaperSize | kFieldOrientation | kFieldCopies | kFieldDuplex |
                               kFieldDefaultSource);
    // 9 is the code the same mapping gives iso_a4 as the first entry of the PaperCodesOf list
    // below.
    EXPECT_EQ(mode.PaperSize, 9);
    EXPECT_EQ(mode.Duplex, kDuplexVertical);
    EXPECT_EQ(mode.DefaultSource, 7);
    EXPECT_EQ(mode.Copies, 1);
    // A5 is known by the size the destination gives it; the photo size has no paper code.
    EXPECT_EQ(PaperCodesOf(Office()), (std::vector<std::int16_t>{9, 1, 8, 11}));
    EXPECT_EQ(ResolutionOf(Office()), (Resolution{600, 600}));
}

TEST(CupsMapping, ADestinationWithoutChoicesDeclaresNothing) {
    // A bare destination: no resolution, no copies limit, a single side, and one source with no
    // bin code.
    CupsCapabilities caps;
    caps.MediaDefault = "na_letter_8.5x11in";
    caps.SidesSupported = {"one-sided"};
    caps.MediaSourcesSupported = {"photo"};
    const DeviceMode mode = DefaultDeviceModeOf(caps);
    // Nothing is declared, yet PaperSize still takes the default media's code, 1, and the
    // resolution falls back to 600 x 600.
    EXPECT_EQ(mode.Fields, 0u);
    EXPECT_EQ(mode.PaperSize, 1);
    EXPECT_EQ(ResolutionOf(caps), (Resolution{600, 600}));
    // With no field declared, only the media attribute is sent, under the destination's default
    // name.
    EXPECT_EQ(JobOptionsOf(caps, mode), (Options{{"media", "na_letter_8.5x11in"}}));
}

TEST(CupsMapping, TheSourceIsTheDefaultsOrTheFirstOneWithABinCode) {
    struct Case {
        std::vector<std::string> Sources;
        std::string Default;
        bool Declared;
        std::int16_t Bin;
    };
    // "photo" and "by-pass-tray-7" name no bin of the device settings.
    const Case cases[] = {
        {{"photo", "manual", "tray-1"}, "", true, 4},
        {{"photo", "manual", "tray-1"}, "photo", true, 4},
        {{"photo", "manual", "tray-1"}, "tray-1", true, 1},
        {{"photo", "by-pass-tray-7"}, "", false, DeviceMode{}.DefaultSource},
        {{}, "manual", false, 4},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Default);
        CupsCapabilities caps;
        caps.MediaSourcesSupported = test.Sources;
        caps.MediaSourceDefault = test.Default;
        const DeviceMode mode = DefaultDeviceModeOf(caps);
        // Traced: a default of "" or "photo" falls to the first listed source with a bin,
        // "manual", 4. "tray-1" as default gives 1. When no listed source has a bin, the field
        // stays undeclared and DefaultSource keeps DeviceMode's own value. With an empty list, the
        // default "manual" still sets 4 but declares nothing.
        EXPECT_EQ((mode.Fields & kFieldDefaultSource) != 0, test.Declared);
        EXPECT_EQ(mode.DefaultSource, test.Bin);
    }
}

TEST(CupsMapping, JobAttributesFollowTheDeclaredFields) {
    const CupsCapabilities caps = Office();
    DeviceMode mode = DefaultDeviceModeOf(caps);
    mode.Copies = 2;
    mode.Orientation = kOrientationLandscape;
    mode.Duplex = kDuplexHorizontal;
    // 256 + 4 still selects "manual", the name that bin 4 maps to in the previous test.
    mode.DefaultSource = 256 + 4;
    // 11 is the code that "A5" got in PaperCodesOf, so media is sent under the destination's own
    // name "A5".
    mode.PaperSize = 11;
    // Options come in this order. Landscape is sent as "4" and kDuplexHorizontal as
    // two-sided-short-edge.
    EXPECT_EQ(JobOptionsOf(caps, mode), (Options{{"copies", "2"},
                                                 {"media", "A5"},
                                                 {"sides", "two-sided-short-edge"},
                                                 {"media-source", "manual"},
                                                 {"orientation-requested", "4"}}));
    mode.DefaultSource = 2;  // "bottom" or "tray-2": the destination has neither
    // Clearing the field drops copies even though Copies is still 2. An unmatched bin drops
    // media-source in the same way.
    mode.Fields &= ~kFieldCopies;
    const Options options = JobOptionsOf(caps, mode);
    EXPECT_EQ(std::count_if(
                  options.begin(), options.end(),
                  [](const auto& o) { return o.first == "media-source" || o.first == "copies"; }),
              0);
}

TEST(CupsMapping, MediaNamesForStandardAndCustomSheets) {
    const CupsCapabilities caps = Office();
    DeviceMode mode = DefaultDeviceModeOf(caps);
    mode.PaperSize = 5;  // Legal: not offered, so its standard name
    EXPECT_EQ(MediaNameOf(caps, mode), "na_legal_8.5x14in");
    // PaperWidth and PaperLength are in tenths of a millimetre: 1005 and 1500 become 100.5 x 150.0
    // mm, one decimal each.
    mode.PaperSize = 256;
    mode.PaperWidth = 1005;
    mode.PaperLength = 1500;
    EXPECT_EQ(MediaNameOf(caps, mode), "custom_ostrelin_100.5x150.0mm");
}

}  // namespace
}  // namespace ostrelin::platform::printing::cups
