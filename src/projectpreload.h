#ifndef PROJECTPRELOAD_H
#define PROJECTPRELOAD_H

#include <QString>

#include <functional>

namespace Mlt {
class Controller;
class Producer;
}

// Reads the project named on the command line while the window is built.
//
// MLT's XML loader takes most of a second over a large project, and the
// window takes as long to build and show; one after the other, they made
// opening a project from the desktop twice as slow as the engine alone.
// The read-ahead loads under a video mode of its own, so that nothing the
// window reads meanwhile changes under it. When the window comes to load
// that same file, unchanged, the way the read-ahead did, it takes the
// result instead (Mlt::Controller::takeLoaded()); otherwise the result is
// dropped and the window loads as always. One read-ahead at a time.
class ProjectPreload
{
public:
    // Starts reading url on a thread of its own, when the window would load
    // it as the read-ahead does: a project file (".ovp") without GPU
    // processing, whose document names its video mode before anything it
    // holds. The thread checks the document as the window does before MLT
    // reads it, and leaves one the window would refuse, repair or ask about
    // unread. Anything else is left to the window, as is any url while a
    // read-ahead is pending. The thread checks the document at once and
    // calls waitForEngine, when given, before MLT loads it: the engine's
    // modules may still be loading.
    static void start(const QString& url, const std::function<void()>& waitForEngine = {});
    // The engine whose load will take the read (GUI thread, once it is
    // made): a read that ends afterwards moves its services onto the
    // engine's profile on its own thread, where the load's worker would
    // otherwise wait for that walk. Only the pointer is kept; the services
    // read the engine's mode only once the read is taken, which gives the
    // engine the project's mode first. The engine outlives every read.
    static void setEngine(Mlt::Controller& engine);
    // Whether a read-ahead was started and not yet taken or dropped.
    static bool isPending();
    // In place of engine.load(url, error), under the same conditions: the
    // consumer stopped and nothing else using the engine. Waits for the
    // read-ahead. True when it was of url, the file has not changed since,
    // and the engine loads as the read-ahead did (no GPU processing, the
    // mode taken from the project): then producer and error are the load's
    // result, moved into the engine. False when the caller must load; a
    // read-ahead not taken is dropped either way.
    static bool take(Mlt::Controller& engine, const QString& url, Mlt::Producer** producer,
                     QString* error);
    // Drops a read-ahead nobody took: what it made goes at once, or as its
    // thread ends.
    static void discard();

private:
    ProjectPreload() = delete;
};

#endif // PROJECTPRELOAD_H
