#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/CommandOutput.h"
#include "platform/printing/SystemPrinting.h"
#include "platform/printing/cups/CupsPrinterState.h"

namespace ostrelin::platform::printing {

void PrintTo(const JobTrouble& trouble, std::ostream* out) {
    *out << trouble.Printer << "-" << trouble.JobId << " „" << trouble.Title << "“ "
         << static_cast<int>(trouble.State) << ": " << trouble.Message;
}

namespace {

using Kind = PrinterState::Kind;
using ostrelin::testing::CommandOutput;
using cups::CupsFollowedJobs;
using cups::FollowedJob;

constexpr std::chrono::milliseconds kTimeout{5000};

// Only the newest jobs are followed, so that jobs the scheduler never answers for cannot pile up;
// while no scheduler answers, they stay followed and none is told.
TEST(FollowedJobsWithoutCups, FollowsTheNewestJobsAndKeepsThemWhileNoSchedulerAnswers) {
    CupsFollowedJobs followed;
    for (int job = 1; job <= static_cast<int>(CupsFollowedJobs::kMostJobs) + 1; ++job) {
        followed.Add("laser", job, "Faktura " + std::to_string(job));
    }
    const std::vector<FollowedJob> jobs = followed.Jobs();
    ASSERT_EQ(jobs.size(), CupsFollowedJobs::kMostJobs);
    EXPECT_EQ(jobs.front(), (FollowedJob{.Printer = "laser", .JobId = 2, .Title = "Faktura 2"}));
    EXPECT_EQ(jobs.back().JobId, static_cast<int>(CupsFollowedJobs::kMostJobs) + 1);

    const PrinterState unreachable = cups::AskPrinterState("laser", kTimeout, followed);
    EXPECT_EQ(unreachable.State, Kind::Unreachable);
    EXPECT_TRUE(unreachable.Troubles.empty());
    EXPECT_EQ(followed.Jobs(), jobs);
}

// Run with CUPS_SERVER naming a socket where no scheduler listens: the default is the built-in
// printer, so its state is that one's.
TEST(PrinterStateWithoutCups, TheDefaultIsTheBuiltInPrinterAndAQueueIsUnreachable) {
    const auto system = MakeSystemPrinting();
    const PrinterState fallback = system->StateOf("");
    EXPECT_EQ(fallback.Printer, "Tisk do PDF");
    EXPECT_FALSE(fallback.OutputFolder.empty());
    EXPECT_EQ(system->StateOf("ostrelin_pdf").State, Kind::Unreachable);
}

// Run under with-private-cups.sh: queues ostrelin_pdf (default) and ostrelin_alt.
class PrinterStateWithCups : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("OSTRELIN_CUPS_OUT"), nullptr) << "needs the private scheduler";
    }
    void TearDown() override { CommandOutput("cupsenable ostrelin_alt; cupsaccept ostrelin_alt"); }

    const std::unique_ptr<PrintingSystem> system = MakeSystemPrinting();
};

TEST_F(PrinterStateWithCups, TellsIdleStoppedRejectingAndGoneQueues) {
    const PrinterState idle = system->StateOf("ostrelin_alt");
    EXPECT_EQ(idle, (PrinterState{.Printer = "ostrelin_alt"}));
    EXPECT_EQ(system->StateOf("").Printer, "ostrelin_pdf") << "the default by its own name";

    CommandOutput("cupsdisable ostrelin_alt; cupsreject ostrelin_alt");
    const PrinterState stopped = system->StateOf("ostrelin_alt");
    EXPECT_EQ(stopped.State, Kind::Stopped);
    EXPECT_FALSE(stopped.AcceptingJobs);
    EXPECT_EQ(stopped.Reasons, std::vector<std::string>{"paused"});
    EXPECT_TRUE(NeedsAttention(stopped));

    EXPECT_EQ(system->StateOf("ostrelin_never_added").State, Kind::Gone);
}

// The administrator's reason for stopping a queue is shown with its state, and goes with it.
TEST_F(PrinterStateWithCups, TellsTheAdministratorsReasonForAStoppedQueue) {
    CupsFollowedJobs followed;
    CommandOutput("cupsdisable -r 'Porucha: došel toner' ostrelin_alt");
    const PrinterState stopped = cups::AskPrinterState("ostrelin_alt", kTimeout, followed);
    EXPECT_EQ(stopped.Message, "Porucha: došel toner");
    EXPECT_EQ(PrinterStateText(stopped), "Tiskárna „ostrelin_alt“: zastavena – Porucha: došel toner");

    CommandOutput("cupsenable ostrelin_alt");
    EXPECT_EQ(cups::AskPrinterState("ostrelin_alt", kTimeout, followed).Message, "");
}

// The scheduler's number of the job `lp` submits with `arguments`; 0 when it took none.
int SubmitWithLp(const std::string& arguments) {
    const std::string said = CommandOutput("lp " + arguments + " 2>&1");
    const std::size_t number = said.rfind('-', said.find(" (")) + 1;
    return said.starts_with("request id is ") ? std::stoi(said.substr(number)) : 0;
}

// Our jobs are followed to their end whichever queue they went to: one that completes is let go,
// one that is held is told for as long as it is held, one that is aborted is told once.
TEST_F(PrinterStateWithCups, FollowsOurJobsUntilTheSchedulerEndsThem) {
    CommandOutput(
        "lpadmin -p ostrelin_retry -E -v unsent:/ -o printer-error-policy=retry-job 2>&1; "
        "lpadmin -p ostrelin_abort -E -v unsent:/ -o printer-error-policy=abort-job 2>&1");
    const int completes = SubmitWithLp("-d ostrelin_alt /etc/hostname");
    const int held = SubmitWithLp("-d ostrelin_alt -H hold /etc/hostname");
    const int unsent = SubmitWithLp("-d ostrelin_retry /etc/hostname");
    const int aborted = SubmitWithLp("-d ostrelin_abort /etc/hostname");
    ASSERT_TRUE(completes > 0 && held > 0 && unsent > 0 && aborted > 0);
    CupsFollowedJobs followed;
    followed.Add("ostrelin_alt", completes, "Dopis");
    followed.Add("ostrelin_alt", held, "Faktura");
    followed.Add("ostrelin_retry", unsent, "Výkaz");
    followed.Add("ostrelin_abort", aborted, "Smlouva");

    const auto followedIds = [&] {
        std::vector<int> ids;
        for (const FollowedJob& job : followed.Jobs()) {
            ids.push_back(job.JobId);
        }
        return ids;
    };
    const auto troubleOf = [](const PrinterState& state, int job) {
        const auto found = std::find_if(state.Troubles.begin(), state.Troubles.end(),
                                        [&](const JobTrouble& trouble) { return trouble.JobId == job; });
        return found != state.Troubles.end() ? std::optional(*found) : std::nullopt;
    };
    PrinterState state;
    std::optional<JobTrouble> abortTold;
    int answersTellingTheAbort = 0;
    const auto settled = [&] {
        return followedIds() == std::vector{held, unsent} && troubleOf(state, unsent);
    };
    for (int attempt = 0; attempt < 300 && !settled(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        state = cups::AskPrinterState("ostrelin_alt", kTimeout, followed);
        if (const auto told = troubleOf(state, aborted)) {
            abortTold = told;
            ++answersTellingTheAbort;
        }
    }

    EXPECT_EQ(followedIds(), (std::vector{held, unsent})) << "the completed and aborted let go";
    EXPECT_EQ(answersTellingTheAbort, 1);
    EXPECT_EQ(abortTold, (JobTrouble{.Title = "Smlouva",
                                     .Printer = "ostrelin_abort",
                                     .JobId = aborted,
                                     .State = JobTrouble::Kind::Aborted,
                                     .Message = "printer does not answer"}));
    EXPECT_EQ(troubleOf(state, held),
              (JobTrouble{.Title = "Faktura", .Printer = "ostrelin_alt", .JobId = held}));
    EXPECT_EQ(troubleOf(state, unsent), (JobTrouble{.Title = "Výkaz",
                                                    .Printer = "ostrelin_retry",
                                                    .JobId = unsent,
                                                    .Message = "printer does not answer"}));
    EXPECT_TRUE(NeedsAttention(state));
    EXPECT_EQ(PrinterStateText(state),
              "Tiskárna „ostrelin_alt“: čeká na úlohy – úloha „Faktura“ zadržena – úloha „Výkaz“ "
              "na tiskárně „ostrelin_retry“ zadržena: printer does not answer");

    CommandOutput("lp -i " + std::to_string(held) + " -H resume 2>&1");
    for (int attempt = 0; attempt < 300 && followedIds() != std::vector{unsent}; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        state = cups::AskPrinterState("ostrelin_alt", kTimeout, followed);
    }
    EXPECT_EQ(followedIds(), std::vector{unsent}) << "a released job printed and was let go";
    EXPECT_FALSE(troubleOf(state, held));
    CommandOutput("lpadmin -x ostrelin_retry; lpadmin -x ostrelin_abort");
}

// A printer that runs out of paper: its backend (nopaper:, see with-private-cups.sh) takes the job,
// says so and stops the queue, and the state tells it in words.
TEST_F(PrinterStateWithCups, AQueueOutOfPaperSaysSo) {
    CommandOutput(
        "lpadmin -p ostrelin_nopaper -E -v nopaper:/ 2>&1; "
        "echo job | lp -d ostrelin_nopaper 2>&1");
    PrinterState state;
    for (int attempt = 0; attempt < 100 && state.State != Kind::Stopped; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        state = system->StateOf("ostrelin_nopaper");
    }
    CommandOutput("lpadmin -x ostrelin_nopaper");
    EXPECT_EQ(state.State, Kind::Stopped);
    EXPECT_EQ(state.Reasons, (std::vector<std::string>{"media-empty", "paused"}));
    EXPECT_EQ(state.Message, "out of paper") << "the backend's words";
    EXPECT_EQ(PrinterStateText(state),
              "Tiskárna „ostrelin_nopaper“: zastavena – došel papír – out of paper");
    EXPECT_TRUE(NeedsAttention(state));
}

// A scheduler that takes the connection and never answers: the question gives up in time.
TEST_F(PrinterStateWithCups, GivesUpOnASchedulerThatNeverAnswers) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("ostrelin-mute-" + std::to_string(getpid())))
            .string();
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 8), 0);
    const std::string scheduler = std::getenv("CUPS_SERVER");
    setenv("CUPS_SERVER", path.c_str(), 1);

    // On a thread of its own, which reads the scheduler's address afresh, as the window asks.
    PrinterState state;
    const auto start = std::chrono::steady_clock::now();
    std::thread([&] { state = system->StateOf("ostrelin_alt"); }).join();
    const auto waited = std::chrono::steady_clock::now() - start;

    setenv("CUPS_SERVER", scheduler.c_str(), 1);
    ::close(listener);
    std::filesystem::remove(path);
    EXPECT_EQ(state.State, Kind::Unreachable);
    // Generous for a loaded machine; without a limit of its own the request waits for minutes.
    EXPECT_LT(waited, std::chrono::seconds(20));
}

}  // namespace
}  // namespace ostrelin::platform::printing
