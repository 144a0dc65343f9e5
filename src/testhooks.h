#ifndef TESTHOOKS_H
#define TESTHOOKS_H

#include <QStringList>

class MainWindow;

// Switches that let a test drive the whole program as a child process,
// without a person. Each is an environment variable; with none of them set
// nothing here does anything.
//
//   ORVANTA_TEST_ANSWERS      comma-separated answers to the program's
//                             questions, in order ("Yes,Discard"); the names
//                             are those of the buttons (Ok, Save, Discard,
//                             Cancel, Yes, No).
//   ORVANTA_TEST_FILES        semicolon-separated answers to its file
//                             dialogs, in order.
//   ORVANTA_TEST_AUTOSAVE_MS  the autosave interval in milliseconds.
//   ORVANTA_TEST_DIALOGS      the program's own dialogs (video mode, aspect
//                             ratio, ...) are confirmed with OK as they
//                             open; these "|"-separated answers fill some in
//                             first, in order, each for one dialog class:
//                             "<class>:<widget>=<value>&<widget>=<value>".
//                             A combo box takes the item of that text, a
//                             line edit the text, a spin box the number.
//   ORVANTA_TEST_ACTIONS      semicolon-separated edits run once the start-up
//                             file is open: "add-video-track",
//                             "add-audio-track" (undoable edits, as the user
//                             makes them) and "save" (the Save command).
//                             When one of these is present, the whole list
//                             runs once the event loop has started, as a
//                             person's commands would: "trigger:<action>"
//                             (a command by its object name, in the window
//                             or any other of the program's windows),
//                             "click:<button>" (a button of any of the
//                             program's windows by its object name),
//                             "language:<code>" (the Language menu's entry),
//                             "append:<file>" (appended to V1),
//                             "current-track:<row>" (the timeline's current
//                             track, where the docks add their items),
//                             "double-click-item:<dock>:<row>" (a double
//                             click on that item of the resource dock of
//                             that object name, counted through its
//                             sections), "grab:<dock>:<file>" (a picture
//                             of the resource container showing that dock)
//                             "trigger-menus:<file>" (every entry of every
//                             menu tried once, Exit last, with a record of
//                             what each did written to the file: see
//                             MenuWalk), "play" (the player plays, whatever
//                             its Play button shows at that moment),
//                             "wait-played:<frame>" (the actions
//                             after it wait until the player has shown that
//                             frame), "wait-shown" (the actions after it
//                             wait until the display has shown a picture
//                             of what the player holds), "wait-appended"
//                             (they wait until the display has shown the
//                             first frame of V1's last clip, where an
//                             append puts the playhead), "wait-waveforms"
//                             (they wait until no clip's waveform is
//                             waiting to be read or being read) and
//                             "touch:<file>" (an empty file
//                             written, to tell a test that the actions
//                             before it are done); one a turn of the event
//                             loop.
//   ORVANTA_TEST_ANSWERS_AFTER_RESTART, ORVANTA_TEST_FILES_AFTER_RESTART,
//   ORVANTA_TEST_DIALOGS_AFTER_RESTART, ORVANTA_TEST_ACTIONS_AFTER_RESTART
//                             the same for the run the program restarts
//                             into. The answers, files, dialogs and actions
//                             of a run are never handed on to the restarted
//                             program otherwise.
//   ORVANTA_TEST_QUIT_DURING_LOAD
//                             "1": as a person who gives up on a long
//                             project load, the Cancel button of the
//                             load's progress dialog is clicked as soon as
//                             it shows, and then the window is closed while
//                             the load's worker still runs.
//   ORVANTA_TEST_NO_FILTER_CATALOGUE
//                             "1": the filter catalogue is never loaded
//                             (FilterController reads it where it schedules
//                             the load); everything else starts as usual.
//                             The catalogue benchmark weighs the catalogue's
//                             share of start-up with it.
//
// Questions and their answers are written to the log. Questions are
// answered (by their default buttons when no answer is given) whenever one
// of the variables above or ORVANTA_QUIT_AFTER_SHOWN is set, so that a
// run under test never waits for a person.
//
// For tests that build the window in their own process: holding project
// loads keeps every project load's worker waiting before it starts until
// the hold is released, so a test sees the window during a load whatever
// the load's duration.
class TestHooks
{
public:
    TestHooks() = delete;

    static void holdProjectLoads();
    static void releaseProjectLoads();
    // Called by a project load's worker before it loads.
    static void waitWhileProjectLoadsHeld();

    // Before the start-up file is opened: the answers and the interval.
    static void prepare(MainWindow& window);
    // After the start-up file is opened: the edits.
    static void runActions(MainWindow& window);
    // Whether actions are still to run.
    static bool actionsPending();

private:
    static void runNextAction(MainWindow& window, QStringList actions);
};

#endif // TESTHOOKS_H
