#include "meltmain.h"

#include <Mlt.h>

#include <QByteArray>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const unsigned long kPollMs = 40;

void usage()
{
    std::fprintf(stdout, "Usage: melt [-progress | -progress2] [-profile <name>] <document>\n");
}

// Raised by the consumer's fatal-error event, which comes on the
// consumer's own thread.
void onFatalError(mlt_properties, void* listenerData, mlt_event_data)
{
    static_cast<std::atomic<bool>*>(listenerData)->store(true);
}

int finish(MeltCallback callback, void* data, int result)
{
    if (callback)
        callback(1, 0, 100, data);
    return result;
}

} // namespace

int melt_main(int argc, char** argv, MeltCallback callback, void* data)
{
    Mlt::Factory::init();

    int progress = 0;
    QByteArray profileName = qgetenv("MLT_PROFILE");
    const char* document = nullptr;
    for (int i = 1; i < argc && argv[i]; ++i) {
        if (!std::strcmp(argv[i], "-progress")) {
            progress = 1;
        } else if (!std::strcmp(argv[i], "-progress2")) {
            progress = 2;
        } else if (!std::strcmp(argv[i], "-profile") && i + 1 < argc && argv[i + 1]) {
            // The environment wins, as with MLT's own renderer.
            if (profileName.isEmpty())
                profileName = argv[i + 1];
            ++i;
        } else if (argv[i][0] == '-' || document) {
            usage();
            return finish(callback, data, 4);
        } else {
            document = argv[i];
        }
    }
    if (!document) {
        usage();
        return finish(callback, data, 1);
    }

    // A profile that is not explicit takes the document's own video mode
    // when the document is read.
    std::unique_ptr<Mlt::Profile> profile(
        profileName.isEmpty() ? new Mlt::Profile : new Mlt::Profile(profileName.constData()));
    Mlt::Producer producer(*profile, "xml", document);
    if (!producer.is_valid() || producer.get_length() <= 0) {
        std::fprintf(stderr, "Failed to load \"%s\"\n", document);
        usage();
        return finish(callback, data, 1);
    }
    // For media it cannot load MLT puts a stand-in that shows "INVALID",
    // and would render that; a document that is nothing but such a clip
    // has failed to load.
    const char* original = producer.get("_xml_mlt_service");
    if (original && qstrcmp(original, producer.get("mlt_service")) != 0) {
        std::fprintf(stderr, "Failed to load the media of \"%s\"\n", document);
        return finish(callback, data, 1);
    }
    // The consumer the document defines; MLT's default one without it.
    std::unique_ptr<Mlt::Consumer> consumer;
    if (auto defined = static_cast<mlt_consumer>(producer.get_data("consumer")))
        consumer.reset(new Mlt::Consumer(defined));
    else
        consumer.reset(new Mlt::Consumer(*profile, nullptr));
    if (!consumer->is_valid()) {
        std::fprintf(stderr, "Failed to make a consumer for \"%s\"\n", document);
        return finish(callback, data, 2);
    }
    if (progress)
        consumer->set("progress", progress);

    std::atomic<bool> fatal{false};
    consumer->connect(producer);
    std::unique_ptr<Mlt::Event> listener(consumer->listen(
        "consumer-fatal-error", &fatal, reinterpret_cast<mlt_listener>(onFatalError)));
    int result = 0;
    if (consumer->start() != 0) {
        std::fprintf(stderr, "Failed to start the consumer for \"%s\"\n", document);
        result = 2;
    } else {
        const int length = producer.get_length();
        int last = 0;
        bool stoppedByCallback = false;
        bool ran = false;
        while (!consumer->is_stopped() && !producer.get_int("done") && !fatal) {
            ran = true;
            if (!producer.get_int("stats_off")) {
                const int position = producer.position();
                if (position > last) {
                    const int percentage = int(qint64(position) * 100 / length);
                    if (progress) {
                        std::fprintf(stderr, "Current Frame: %10d, percentage: %10d%c", position,
                                     percentage, progress == 2 ? '\n' : '\r');
                    }
                    if (callback && callback(0, 0, percentage, data)) {
                        producer.set("done", 1);
                        stoppedByCallback = true;
                    }
                    last = position;
                }
                std::fflush(stderr);
            }
            if (!stoppedByCallback)
                QThread::msleep(kPollMs);
        }
        if (ran && progress)
            std::fprintf(stderr, "\n");
        consumer->stop();
        if (fatal) {
            result = 3;
        } else if (callback) {
            callback(0, 1, 100, data);
        }
    }
    listener.reset();
    consumer->disconnect_all_producers();
    consumer->fire_event("consumer-cleanup");
    return finish(callback, data, result);
}
