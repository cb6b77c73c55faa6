/*
 * Copies what a CUPS destination reports about itself out of libcups' structures into a plain
 * CupsCapabilities value. The device URI and make-and-model come from the destination's own
 * options, so they are filled even without IPP information. All other fields are read through
 * cupsFindDestSupported or cupsFindDestDefault, and each one keeps its struct default when its
 * attribute is absent. Two local helpers turn an attribute's string values into a vector or into
 * its first string, and both treat a null attribute as having no values.
 */
#include "platform/printing/cups/CupsCapabilities.h"

#include <cups/cups.h>

#include "platform/printing/cups/CupsDestination.h"

namespace ostrelin::platform::printing::cups {

namespace {

// A null attribute gives an empty vector. Values for which ippGetString returns null are skipped,
// so the result can be shorter than the attribute's count.
std::vector<std::string> Strings(ipp_attribute_t* attribute) {
    std::vector<std::string> values;
    for (int i = 0; attribute != nullptr && i < ippGetCount(attribute); ++i) {
        if (const char* value = ippGetString(attribute, i, nullptr)) {
            values.emplace_back(value);
        }
    }
    return values;
}

// Used for the -default attributes, which carry one value; gives an empty string when there is
// none.
std::string FirstString(ipp_attribute_t* attribute) {
    const auto values = Strings(attribute);
    return values.empty() ? std::string() : values.front();
}

}  // namespace

CupsCapabilities ReadCupsCapabilities(http_t* http, const CupsDestination& destination) {
    cups_dest_t* dest = destination.Dest();
    cups_dinfo_t* info = destination.Info();
    CupsCapabilities caps;
    if (const char* uri = cupsGetOption("device-uri", dest->num_options, dest->options)) {
        caps.DeviceUri = uri;
    }
    if (const char* model =
            cupsGetOption("printer-make-and-model", dest->num_options, dest->options)) {
        caps.MakeAndModel = model;
    }
    // Without IPP information only the two option-based fields are set. The rest keep their
    // defaults: empty lists, CopiesUpper 1 and resolution 0.
    if (info == nullptr) {
        return caps;
    }
    // Both lambdas bind the same connection, destination and information, so each lookup below
    // names only the option.
    auto supported = [&](const char* option) {
        return cupsFindDestSupported(http, dest, info, option);
    };
    auto fallback = [&](const char* option) {
        return cupsFindDestDefault(http, dest, info, option);
    };

    caps.MediaSupported = Strings(supported(CUPS_MEDIA));
    // The sized media list is read apart from media-supported, with flags 0. An index whose lookup
    // fails is skipped, so MediaSizes may hold fewer entries than mediaCount.
    const int mediaCount = cupsGetDestMediaCount(http, dest, info, 0);
    for (int i = 0; i < mediaCount; ++i) {
        cups_size_t size{};
        if (cupsGetDestMediaByIndex(http, dest, info, i, 0, &size) != 0) {
            caps.MediaSizes.push_back({size.media, size.width, size.length});
        }
    }
    caps.MediaDefault = FirstString(fallback(CUPS_MEDIA));

    // copies-supported is normally a range such as 1–9999. Only its upper bound is kept; a value
    // that is not a range leaves CopiesUpper at 1.
    if (ipp_attribute_t* copies = supported(CUPS_COPIES);
        copies != nullptr && ippGetValueTag(copies) == IPP_TAG_RANGE) {
        ippGetRange(copies, 0, &caps.CopiesUpper);
    }
    caps.SidesSupported = Strings(supported(CUPS_SIDES));
    caps.SidesDefault = FirstString(fallback(CUPS_SIDES));
    // The orientation values are IPP enum integers and are copied unchanged.
    if (ipp_attribute_t* orientations = supported(CUPS_ORIENTATION)) {
        for (int i = 0; i < ippGetCount(orientations); ++i) {
            caps.OrientationsSupported.push_back(ippGetInteger(orientations, i));
        }
    }
    caps.MediaSourcesSupported = Strings(supported(CUPS_MEDIA_SOURCE));
    caps.MediaSourceDefault = FirstString(fallback(CUPS_MEDIA_SOURCE));
    if (ipp_attribute_t* resolution = fallback("printer-resolution");
        resolution != nullptr && ippGetValueTag(resolution) == IPP_TAG_RESOLUTION) {
        ipp_res_t units = IPP_RES_PER_INCH;
        caps.ResolutionX = ippGetResolution(resolution, 0, &caps.ResolutionY, &units);
        // Converts dots per centimetre to dots per inch, rounding to the nearest: 118 × 2.54 =
        // 299.72, plus 0.5 gives 300.
        if (units == IPP_RES_PER_CM) {
            caps.ResolutionX = static_cast<int>(caps.ResolutionX * 2.54 + 0.5);
            caps.ResolutionY = static_cast<int>(caps.ResolutionY * 2.54 + 0.5);
        }
    }
    return caps;
}

}  // namespace ostrelin::platform::printing::cups
