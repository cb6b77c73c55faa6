// The main window's settings: read while it is created, stored when it goes; and how it hides
// with and without a notification area.

#include <QComboBox>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/MainWindowFixture.h"
#include "platform/settings/Autostart.h"
#include "print/PrinterChoice.h"

namespace ostrelin::app {
namespace {

using platform::settings::SettingsKey;

// Adds helpers that read back what the window stored and which printer it chose, and that end the
// window the way the program's exit does.
class MainWindowSettingsTest : public MainWindowTest {
  protected:
    // Opens the key again on each call, so reads made after Destroy see the values the window
    // wrote as it went.
    SettingsKey Key() const { return settings.OpenKey(kSettingsKey); }
    // Index 0 is the default-printer item, so the fixture's "Laser" and "Tisk do PDF" sit at
    // indices 1 and 2.
    int SelectedPrinter() const { return Find<QComboBox>("CBoxPrinters")->currentIndex(); }
    // Resetting the pointer runs the window's destructor, which is where these tests expect the
    // settings to be written.
    void Destroy() { window.reset(); }
};

// Copies the whole file into a string through the stream buffer, for comparing a file's text
// before and after a start.
std::string FileText(const std::filesystem::path& file) {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// With no stored key, the window picks the default printer, is not paused and uses the
// executable's directory as the spool folder. At exit it writes the printer and the pause, and an
// autostart entry whose Exec quotes the fixture's executable path.
TEST_F(MainWindowSettingsTest, FirstStartUsesTheDefaultsAndStoresThemAtExitWithTheStartAtLogon) {
    spool.Write("a.qsf", SpoolFile("a"));
    Create();
    EXPECT_EQ(SelectedPrinter(), 0);
    EXPECT_TRUE(window->Cycle().PrinterEnabled());
    EXPECT_EQ(window->SpoolDir(), spool.Path());
    EXPECT_EQ(List()->model()->rowCount(), 1);
    Destroy();

    EXPECT_EQ(Key().ReadString("PrinterName"), "-Výchozí tiskárna Windows-");
    EXPECT_EQ(Key().ReadInteger("PrinterEnable"), 1);
    EXPECT_FALSE(Key().ValueExists("SpoolDir")) << "the spool directory is only ever read";
    const std::string entry =
        FileText(platform::settings::SystemAutostartFolder() / "Tarvok Calc Ostrelin.desktop");
    EXPECT_NE(entry.find("Exec=\"/opt/ostrelin/ostrelin\""), std::string::npos) << entry;
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(MainWindowSettingsTest, StoredValuesChooseThePrinterThePauseAndTheSpoolDirectory) {
    struct Case {
        const char* name;
        std::function<void(SettingsKey&)> store;
        int printer;
        bool enabled;
        std::string spoolDir;  // empty: the executable's directory
    };
    // The printer name matches regardless of letter case ("lASER" gives 1), and an unknown name
    // falls back to 0. Any non-zero PrinterEnable counts as running. A SpoolDir without a trailing
    // separator gets one, and an empty SpoolDir counts as none.
    const Case cases[] = {
        {"printer in other letter case",
         [](SettingsKey& k) { k.WriteString("PrinterName", "lASER"); }, 1, true, ""},
        {"removed printer", [](SettingsKey& k) { k.WriteString("PrinterName", "Gone"); }, 0, true,
         ""},
        {"paused", [](SettingsKey& k) { k.WriteInteger("PrinterEnable", 0); }, 0, false, ""},
        {"any non-zero enables", [](SettingsKey& k) { k.WriteInteger("PrinterEnable", 7); }, 0,
         true, ""},
        {"spool directory without separator",
         [](SettingsKey& k) { k.WriteString("SpoolDir", "/var/spool/tarvok"); }, 0, true,
         "/var/spool/tarvok/"},
        {"spool directory with separator",
         [](SettingsKey& k) { k.WriteString("SpoolDir", "/var/spool/tarvok/"); }, 0, true,
         "/var/spool/tarvok/"},
        {"empty spool directory", [](SettingsKey& k) { k.WriteString("SpoolDir", ""); }, 0, true,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each start must see only what its own case stores, not what the previous Destroy wrote,
        // so the file is removed first.
        std::filesystem::remove(settings.File());
        SettingsKey key = Key();
        c.store(key);
        Create();
        EXPECT_EQ(SelectedPrinter(), c.printer);
        EXPECT_EQ(window->Cycle().PrinterEnabled(), c.enabled);
        EXPECT_EQ(window->SpoolDir(), c.spoolDir.empty() ? spool.Path() : c.spoolDir);
        Destroy();
    }
    EXPECT_EQ(Key().ReadString("PrinterName"), "-Výchozí tiskárna Windows-")
        << "the last start fell back to the default printer and stored it";
    EXPECT_TRUE(errors.Messages().empty());
}

// The prefix is the parent of a fresh temporary folder. Its dosdevices/c: link maps drive C to
// drive_c, where the spool folder is created.
TEST_F(MainWindowSettingsTest, WithoutASpoolDirOfItsOwnTheWinePrefixGivesFolderAndPrinter) {
    const testing::SpoolDirectory prefixDir;
    winePrefix = std::filesystem::path(prefixDir.Path()).parent_path();
    std::filesystem::create_directories(winePrefix / "dosdevices");
    std::filesystem::create_directories(winePrefix / "drive_c" / "Tarvok" / "Spool");
    std::filesystem::create_symlink("../drive_c", winePrefix / "dosdevices" / "c:");
    // Expected folders are built from the canonical drive_c path, so they match a path resolved
    // through the drive link.
    const std::string driveC = std::filesystem::canonical(winePrefix / "drive_c").string();
    // Writes a user.reg in Wine's registry text format holding the program's key, with backslashes
    // doubled as that format escapes them. Its PrinterEnable 0 and PrinterName "lASER" make values
    // taken from the prefix recognisable as "paused" and index 1.
    auto writeUserReg = [&](const std::string& spoolDir) {
        std::ofstream(winePrefix / "user.reg", std::ios::binary)
            << "WINE REGISTRY Version 2\n\n#arch=win64\n\n"
               "[Software\\\\Veldane\\\\Tarvok Calc Ostrelin] 1796996565\n"
               "\"PrinterEnable\"=dword:00000000\n"
               "\"PrinterName\"=\"lASER\"\n"
               "\"SpoolDir\"=\""
            << spoolDir << "\"\n";
    };
    struct Case {
        const char* name;
        const char* prefixSpoolDir;  // as user.reg holds it
        std::function<void(SettingsKey&)> store;
        int printer;
        bool enabled;
        std::string spoolDir;  // empty: the executable's directory
        std::size_t messages;
    };
    // The upper-case "C:\\TARVOK\\SPOOL\\" still finds drive_c/Tarvok/Spool/. In the Q: case, the
    // prefix's printer and pause still apply, and only the folder fails and is reported once.
    const Case cases[] = {
        {"nothing of its own: all three from the prefix", "C:\\\\TARVOK\\\\SPOOL\\\\",
         [](SettingsKey&) {}, 1, false, driveC + "/Tarvok/Spool/", 0},
        {"its own printer settings win, the folder comes from the prefix", "C:\\\\Tarvok\\\\Spool",
         [](SettingsKey& k) {
             k.WriteString("PrinterName", "Tisk do PDF");
             k.WriteInteger("PrinterEnable", 1);
         },
         2, true, driveC + "/Tarvok/Spool/", 0},
        {"its own spool folder: the prefix is not read", "C:\\\\Tarvok\\\\Spool",
         [](SettingsKey& k) { k.WriteString("SpoolDir", "/var/spool/tarvok"); }, 0, true,
         "/var/spool/tarvok/", 0},
        {"an unmapped drive is told and the own directory stays", "Q:\\\\Spool",
         [](SettingsKey&) {}, 1, false, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(settings.File());
        // The error report keeps its messages across cases, so each case counts only the messages
        // added by its own start.
        const std::size_t messagesBefore = errors.Messages().size();
        writeUserReg(c.prefixSpoolDir);
        const std::string userRegBefore = FileText(winePrefix / "user.reg");
        SettingsKey key = Key();
        c.store(key);
        Create();
        EXPECT_EQ(SelectedPrinter(), c.printer);
        EXPECT_EQ(window->Cycle().PrinterEnabled(), c.enabled);
        EXPECT_EQ(window->SpoolDir(), c.spoolDir.empty() ? spool.Path() : c.spoolDir);
        EXPECT_EQ(errors.Messages().size() - messagesBefore, c.messages);
        Destroy();
        EXPECT_EQ(FileText(winePrefix / "user.reg"), userRegBefore) << "the prefix is only read";
        // Only the third case writes SpoolDir itself, so only then may the key hold it after the
        // window stores its settings.
        EXPECT_EQ(Key().ValueExists("SpoolDir"), c.spoolDir == "/var/spool/tarvok/")
            << "the prefix's folder is never stored as the spooler's own";
    }
}

// "Office" is not in the printer list built at start. The window prints to the default printer
// meanwhile, but keeps the stored name rather than overwriting it with the fallback.
TEST_F(MainWindowSettingsTest, AStoredPrinterIsKeptWhenThePrintersCouldNotBeAskedForAtStart) {
    printerListComplete = false;
    Key().WriteString("PrinterName", "Office");
    Create();
    EXPECT_EQ(SelectedPrinter(), 0) << "jobs go to the default printer meanwhile";
    Destroy();
    EXPECT_EQ(Key().ReadString("PrinterName"), "Office");

    Create();
    // The combo box is already at 0, and setting the same index emits no change. The detour
    // through 1 makes the return to 0 count as a choice.
    Find<QComboBox>("CBoxPrinters")->setCurrentIndex(1);
    Find<QComboBox>("CBoxPrinters")->setCurrentIndex(0);
    Destroy();
    EXPECT_EQ(Key().ReadString("PrinterName"), "-Výchozí tiskárna Windows-")
        << "a choice the user made is stored";
}

// waitsForScheduler answers from the flag the test flips. The re-read list puts "Office" at
// position 1, which becomes combo index 2 after the default item.
TEST_F(MainWindowSettingsTest, JobsWaitForTheSchedulerAndThenPrintOnTheStoredPrinter) {
    printerListComplete = false;
    bool silent = true;
    waitsForScheduler = [&silent](const std::string&) { return silent; };
    int reads = 0;
    readPrinterListAgain = [&reads]() -> std::optional<std::vector<std::string>> {
        ++reads;
        return std::vector<std::string>{"Laser", "Office", "Tisk do PDF"};
    };
    Key().WriteString("PrinterName", "Office");
    spool.Write("dopis.qsf", SpoolFile("Dopis"));
    Create();
    // This first idle moment comes before the periods, so each Period then covers a whole tick,
    // rescan and job start.
    window->ApplicationIdle();
    Period();
    Period();
    EXPECT_TRUE(jobs.Jobs.empty()) << "nothing starts while the scheduler is silent";
    // Column 2 holds the job's state, and "Čeká" is the waiting text.
    EXPECT_EQ(Cell(0, 2), "Čeká");
    EXPECT_EQ(reads, 0) << "a silent scheduler is not asked for its list";
    EXPECT_TRUE(errors.Messages().empty());

    silent = false;
    Period();
    EXPECT_EQ(reads, 1);
    ASSERT_EQ(jobs.Jobs.size(), 1u);
    EXPECT_EQ(SelectedPrinter(), 2) << "the stored printer, now listed";
    // JobPrinterIndex counts in the re-read list, without the default item: "Office" is at 1.
    EXPECT_EQ(print::JobPrinterIndex(*window), 1);
    Period();
    EXPECT_EQ(reads, 1) << "a complete list is read once";
    Destroy();
    EXPECT_EQ(Key().ReadString("PrinterName"), "Office");
}

// A stored pause shows at creation, before any tick, in the status text, the menu item's text and
// the checked toolbar toggle.
TEST_F(MainWindowSettingsTest, PausedAtStartShowsItEverywhere) {
    SettingsKey key = Key();
    key.WriteInteger("PrinterEnable", 0);
    Create();
    EXPECT_EQ(StatusText(), "Tiskárna pozastavena");
    EXPECT_EQ(Find<QAction>("MenuPrinterEnDis")->text(), "&Obnovit tisk na tiskárně");
    EXPECT_TRUE(Find<QToolButton>("TBPrinterEnDis")->isChecked());
}

// Each case first stores valid values (Laser, paused), then overwrites one value with the wrong
// type. Values are applied in the order PrinterName, PrinterEnable, SpoolDir, and a bad one stops
// everything after it. A bad PrinterEnable, for example, keeps Laser at 1 but leaves the window
// running.
TEST_F(MainWindowSettingsTest, ValueOfTheWrongTypeIsReportedAndSkipsTheRestOfTheStart) {
    struct Case {
        const char* name;
        std::function<void(SettingsKey&)> store;
        bool printerApplied;
        bool pauseApplied;
    };
    const Case cases[] = {
        {"PrinterName", [](SettingsKey& k) { k.WriteInteger("PrinterName", 2); }, false, false},
        {"PrinterEnable", [](SettingsKey& k) { k.WriteString("PrinterEnable", "0"); }, true, false},
        {"SpoolDir", [](SettingsKey& k) { k.WriteInteger("SpoolDir", 1); }, true, true},
    };
    spool.Write("a.qsf", SpoolFile("a"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(settings.File());
        SettingsKey key = Key();
        key.WriteString("PrinterName", "Laser");
        key.WriteInteger("PrinterEnable", 0);
        c.store(key);
        const std::size_t reported = errors.Messages().size();
        Create();
        ASSERT_EQ(errors.Messages().size(), reported + 1);
        // The report quotes the value's name, so the case name doubles as the expected name.
        EXPECT_EQ(errors.Messages().back(), std::string("Invalid data type for '") + c.name + "'");
        EXPECT_EQ(SelectedPrinter(), c.printerApplied ? 1 : 0);
        EXPECT_EQ(window->Cycle().PrinterEnabled(), !c.pauseApplied);
        // a.qsf is written once before the loop, so an empty list can only mean the scan did not
        // run.
        EXPECT_EQ(List()->model()->rowCount(), 0) << "the first scan is skipped";
        EXPECT_EQ(window->SpoolDir(), spool.Path());
        Destroy();
    }
}

// Choosing index 2 and triggering the pause action once move both settings away from their
// defaults. Exit then stores "Tisk do PDF" and 0.
TEST_F(MainWindowSettingsTest, ChoicesMadeInTheWindowAreStoredWhenItGoes) {
    Create();
    Find<QComboBox>("CBoxPrinters")->setCurrentIndex(2);
    Find<QAction>("MenuPrinterEnDis")->trigger();
    Destroy();
    EXPECT_EQ(Key().ReadString("PrinterName"), "Tisk do PDF");
    EXPECT_EQ(Key().ReadInteger("PrinterEnable"), 0);
}

// A regular file stands where the settings file's folder should be, so the store can neither read
// nor write. The window is built directly, with an empty printer list and its later services left
// at their defaults.
TEST_F(MainWindowSettingsTest, FailingToStoreIsIgnored) {
    const std::filesystem::path blocked = config / "blocked";
    std::ofstream(blocked) << "a file where a folder should be";
    const platform::settings::SettingsStore unwritable(blocked / "settings.reg", errors);
    window = std::make_unique<TTarvokCalcOstrelin>(MainWindowServices{files,
                                                                      boxes,
                                                                      errors,
                                                                      jobs,
                                                                      previews,
                                                                      unwritable,
                                                                      {},
                                                                      "/opt/ostrelin/ostrelin",
                                                                      spool.Path()});
    EXPECT_NO_THROW(Destroy());
    ASSERT_EQ(errors.Messages().size(), 1u) << "only the unreadable file is told, not the writes";
    // rfind with position 0 works as a starts-with check, so only the message's opening words are
    // fixed.
    EXPECT_EQ(errors.Messages()[0].rfind("Soubor nastavení ", 0), 0u);
}

// Minimising goes through the window system and happens later, so qWaitFor polls for up to two
// seconds. Once the tray reports itself available again, hiding really hides the window.
TEST_F(MainWindowSettingsTest, WithoutANotificationAreaTheWindowMinimisesInsteadOfHiding) {
    tray.SetAvailable(false);
    Create();
    window->show();
    // Elsewhere, this first idle moment hides the window into the tray; without a tray, the window
    // must stay.
    window->ApplicationIdle();
    EXPECT_TRUE(window->isVisible()) << "the first idle moment keeps the window";

    window->TrayIconAppHide();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->isMinimized(); }, 2000));

    window->TrayIconAppShow();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());

    window->close();
    EXPECT_TRUE(window->isVisible()) << "closing minimises too";

    tray.SetAvailable(true);
    window->TrayIconAppHide();
    EXPECT_FALSE(window->isVisible()) << "a notification area that appeared is used";
}

}  // namespace
}  // namespace ostrelin::app
