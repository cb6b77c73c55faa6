/*
 * Tests how the CUPS scheduler wrapper and the printing system behave when the scheduler named by
 * CUPS_SERVER is down, or takes connections and never replies. SilentPort provides both kinds of
 * server on loopback, and ServerNamed points CUPS_SERVER at one for a scope. The first test checks
 * that the question ends within its limits while events keep being handled. The second checks that
 * CUPS names wait for the scheduler, while the built-in PDF printer stays usable.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/Error.h"
#include "platform/printing/SystemPrinting.h"
#include "platform/printing/cups/CupsDestinations.h"
#include "platform/printing/cups/CupsScheduler.h"

namespace ostrelin::platform::printing {
namespace {

using namespace std::chrono_literals;
using cups::SchedulerVerdict;

// A TCP port on the loopback interface that takes connections (the kernel completes them) and
// never says a word; or, closed, one where nobody listens.
class SilentPort {
  public:
    // sin_port stays 0 from value-initialisation, so bind lets the kernel choose a free port,
    // which getsockname then reads back into address.
    SilentPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(socket_, reinterpret_cast<sockaddr*>(&address), length), 0);
        // listen alone makes the kernel complete connections into a backlog of 16. Nothing ever
        // accepts or writes, so a client connects and then waits for a reply that never comes.
        EXPECT_EQ(::listen(socket_, 16), 0);
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~SilentPort() { Close(); }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;

    // After Close, connections to the port are refused, which stands for a scheduler that is down.
    // Setting -1 keeps the destructor from closing twice.
    void Close() {
        if (socket_ >= 0) {
            ::close(socket_);
            socket_ = -1;
        }
    }
    std::string Server() const { return "127.0.0.1:" + std::to_string(port_); }

  private:
    int socket_;
    int port_ = 0;
};

// Points CUPS_SERVER at `server` for the conversations' threads (libcups reads it anew on every
// thread) for as long as it lives.
class ServerNamed {
  public:
    explicit ServerNamed(const std::string& server) { ::setenv("CUPS_SERVER", server.c_str(), 1); }
    // This unsets the variable rather than restoring an earlier value, so a CUPS_SERVER set before
    // the test is gone after it.
    ~ServerNamed() { ::unsetenv("CUPS_SERVER"); }
    ServerNamed(const ServerNamed&) = delete;
    ServerNamed& operator=(const ServerNamed&) = delete;
};

TEST(CupsSchedulerWithoutCups, ASilentSchedulerIsGivenUpInTimeWhileEventsGoOn) {
    SilentPort hung;
    const ServerNamed named(hung.Server());
    int events = 0;
    // The callback counts events handled while the destinations are being read.
    const cups::CupsScheduler scheduler([&events] { ++events; }, {.Connect = 500ms, .Reply = 1s});
    const auto started = std::chrono::steady_clock::now();
    const auto reply = cups::ReadCupsDestinations(scheduler);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(reply.Verdict, SchedulerVerdict::Silent);
    EXPECT_EQ(scheduler.LastVerdict(), SchedulerVerdict::Silent);
    // The next check is a worked bound: if the question took 1500 ms, more than 30 events must
    // have been handled, at least one per 50 ms.
    EXPECT_LT(took, 5s) << "a libcups default would wait for minutes";
    // Events were handled every few milliseconds all along.
    EXPECT_GT(events, std::chrono::duration_cast<std::chrono::milliseconds>(took).count() / 50);
}

// Named but down, or named and hung: never a reason to print elsewhere.
TEST(CupsSchedulerWithoutCups, PrintersOfASchedulerThatDoesNotAnswerWaitForIt) {
    SilentPort down;
    down.Close();
    SilentPort hung;
    // A closed port refuses the connection and the hung one never replies; both must give the same
    // answers.
    for (const std::string& server : {down.Server(), hung.Server()}) {
        SCOPED_TRACE(server);
        const ServerNamed named(server);
        const auto system = MakeSystemPrinting();
        // The list is marked incomplete and holds only the built-in printer, so a queue missing
        // from it is not taken as gone.
        EXPECT_FALSE(system->PrinterListComplete());
        EXPECT_EQ(system->Printers(), std::vector<std::string>{"Tisk do PDF"});
        EXPECT_TRUE(system->WaitsForScheduler("q"));
        // The empty name, the default printer, waits as well.
        EXPECT_TRUE(system->WaitsForScheduler(""));
        EXPECT_FALSE(system->WaitsForScheduler("Tisk do PDF"));
        try {
            system->DefaultPrinter();
            ADD_FAILURE() << "the default printer was found";
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(),
                         "Tiskový systém CUPS neodpovídá, na výchozí tiskárně teď nelze tisknout.");
        }
        try {
            system->OpenDriver("q");
            ADD_FAILURE() << "q was opened";
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(),
                         "Tiskový systém CUPS neodpovídá, na tiskárně „q“ teď nelze tisknout.");
        }
        // The built-in printer opens with no scheduler at all.
        EXPECT_NE(system->OpenDriver("Tisk do PDF"), nullptr);
    }
}

}  // namespace
}  // namespace ostrelin::platform::printing
