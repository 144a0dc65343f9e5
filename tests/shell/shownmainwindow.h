#ifndef SHOWNMAINWINDOW_H
#define SHOWNMAINWINDOW_H

class MainWindow;

// The program's main window as a person sees it after start-up, in the
// test's own process: the real OpenGL display, the timeline view the build
// lays out in the application tree, the window shown and exposed, the empty
// timeline and the untitled project. Autosave waits an hour, so that no copy
// is written behind a test's back. Null when the window could not be
// exposed. The dialogs are the test's to answer (install a scripted service
// first).
MainWindow* startShownMainWindow();

#endif // SHOWNMAINWINDOW_H
