#ifndef TESTHOOKS_H
#define TESTHOOKS_H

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
//   ORVANTA_TEST_ACTIONS      semicolon-separated edits run once the start-up
//                             file is open: "add-video-track",
//                             "add-audio-track" (undoable edits, as the user
//                             makes them) and "save" (the Save command).
//   ORVANTA_TEST_NO_FILTER_CATALOGUE
//                             "1": the filter catalogue is never loaded
//                             (FilterController reads it where it schedules
//                             the load); everything else starts as usual.
//                             The catalogue benchmark weighs the catalogue's
//                             share of start-up with it.
//
// Questions and their answers are written to the log.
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
};

#endif // TESTHOOKS_H
