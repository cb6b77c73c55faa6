/*
 * Checks, against a table of cases, the two views the printing layer gives of one printer state:
 * the sentence shown for it and whether it asks for the user's attention. Each case is built with
 * designated initializers, so every field it leaves out keeps the default that PrinterState
 * declares. The loop feeds the same state value to both functions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/printing/PrinterState.h"

namespace ostrelin::platform::printing {
namespace {

using Kind = PrinterState::Kind;

// One row of the table: the input state, the exact text PrinterStateText must return for it, and
// the answer NeedsAttention must give.
struct StateCase {
    PrinterState State;
    std::string Text;
    bool Attention;
};

// Each state in words, and which of them call for the user. An idle printer is told by what
// there is to say of it, never as "ready" beside a fault.
TEST(PrinterStateTest, TellsTheStateInWordsAndWhetherItNeedsTheUser) {
    // The rows show how the text is put together. It starts with a header naming the printer, or
    // the default printer when Printer is empty, then the state word. Extra parts are joined by a
    // comma within a group and by a dash between groups. The idle words are dropped when a folder
    // or not-accepting remains to say. A paused reason adds no words of its own. An unknown reason
    // is quoted as reported and needs no user. Toner-low while printing and a printer message
    // alone need none either, but any job trouble, including one on another printer, does.
    const std::vector<StateCase> cases = {
        {{.Printer = "laser"}, "Tiskárna „laser“: čeká na úlohy", false},
        {{.Printer = "laser", .AcceptingJobs = false}, "Tiskárna „laser“: nepřijímá úlohy", true},
        {{.Printer = "laser", .AcceptingJobs = false, .Reasons = {"toner-low"}},
         "Tiskárna „laser“: nepřijímá úlohy, dochází toner",
         true},
        {{.Printer = "laser", .State = Kind::Processing}, "Tiskárna „laser“: tiskne", false},
        {{.Printer = "laser", .State = Kind::Processing, .Reasons = {"toner-low"}},
         "Tiskárna „laser“: tiskne – dochází toner",
         false},
        {{.Printer = "laser",
          .State = Kind::Stopped,
          .AcceptingJobs = false,
          .Reasons = {"paused"}},
         "Tiskárna „laser“: zastavena – nepřijímá úlohy",
         true},
        {{.Printer = "laser", .State = Kind::Stopped, .Reasons = {"media-empty", "door-open"}},
         "Tiskárna „laser“: zastavena – došel papír, jsou otevřená dvířka",
         true},
        {{.Printer = "laser", .Reasons = {"media-jam"}}, "Tiskárna „laser“: uvízl papír", true},
        {{.Printer = "laser", .Reasons = {"com.example-fuser-warm"}},
         "Tiskárna „laser“: hlásí „com.example-fuser-warm“",
         false},
        {{.Printer = "laser", .State = Kind::Unreachable},
         "Tiskárna „laser“: tiskový systém CUPS neodpovídá",
         true},
        {{.State = Kind::Unreachable}, "Výchozí tiskárna: tiskový systém CUPS neodpovídá", true},
        {{.Printer = "laser", .State = Kind::Gone},
         "Tiskárna „laser“: v systému CUPS už není",
         true},
        {{.Printer = "Tisk do PDF", .OutputFolder = "/home/eva/PDF"},
         "Tiskárna „Tisk do PDF“: ukládá do /home/eva/PDF",
         false},
        {{.Printer = "Tisk do PDF", .State = Kind::Processing, .OutputFolder = "~/PDF"},
         "Tiskárna „Tisk do PDF“: tiskne, ukládá do ~/PDF",
         false},
        {{.Printer = "laser",
          .State = Kind::Stopped,
          .Reasons = {"paused"},
          .Message = "Porucha: došel toner"},
         "Tiskárna „laser“: zastavena – Porucha: došel toner",
         true},
        {{.Printer = "laser",
          .State = Kind::Stopped,
          .AcceptingJobs = false,
          .Reasons = {"media-empty"},
          .Message = "out of paper"},
         "Tiskárna „laser“: zastavena – nepřijímá úlohy, došel papír – out of paper",
         true},
        {{.Printer = "laser", .Message = "Sleep mode"},
         "Tiskárna „laser“: čeká na úlohy – Sleep mode",
         false},
        {{.Printer = "laser",
          .Troubles = {{.Title = "Faktura",
                        .Printer = "laser",
                        .Message = "Job held for 300 seconds since it could not be sent."}}},
         "Tiskárna „laser“: čeká na úlohy – úloha „Faktura“ zadržena: Job held for 300 seconds "
         "since it could not be sent.",
         true},
        {{.Printer = "laser",
          .State = Kind::Processing,
          .Troubles = {{.Title = "A", .Printer = "laser", .State = JobTrouble::Kind::Stopped},
                       {.Title = "B",
                        .Printer = "barevna",
                        .State = JobTrouble::Kind::Aborted,
                        .Message = "no files"}}},
         "Tiskárna „laser“: tiskne – úloha „A“ zastavena – úloha „B“ na tiskárně „barevna“ "
         "zrušena: no files",
         true},
    };
    // EXPECT_EQ carries on after a mismatch, so one wrong row does not hide the rest. The
    // attention check streams the expected text so that a failing row can be told apart.
    for (const StateCase& c : cases) {
        EXPECT_EQ(PrinterStateText(c.State), c.Text);
        EXPECT_EQ(NeedsAttention(c.State), c.Attention) << c.Text;
    }
}

}  // namespace
}  // namespace ostrelin::platform::printing
