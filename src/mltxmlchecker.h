#ifndef MLTXMLCHECKER_H
#define MLTXMLCHECKER_H

#include <QChar>
#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QVector>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// Reads a project (MLT XML) token by token and writes a corrected copy of it
// into a temporary file. On the way it finds out whether the project needs
// GPU processing, whether its numbers mix decimal separators, and which of
// its media files are missing; it puts the replacements that the user chose
// for missing files into the copy.
//
// Numbers in the copy follow the C locale, as MLT 7 writes and reads them;
// the copy's root says so with LC_NUMERIC="C".
//
// The checker is also the gate to the engine: MLT 7 trusts the document it
// loads, and some documents crash it (a video mode without a frame rate or
// size, a track that names nothing, a producer that holds itself or sits
// inside another producer) or freeze the window for minutes (thousands of
// tracks, a property of many megabytes). The checker refuses those with a
// reason and the line, and the engine never sees them.
//
// One checker serves one opening: check() runs once, and once more after the
// user has chosen replacements in the unlinked files model, which keeps its
// rows between the runs. The temporary copy goes with the checker.
class MltXmlChecker
{
public:
    // Column 0 of the unlinked files model: the missing file; column 1: the
    // replacement. Both keep a file hash under this role.
    static const int HashRole = Qt::UserRole + 1;

    // Limits far beyond any real project, which stay well inside each of
    // them, and well below what makes the engine or the window stall: MLT's
    // loader takes time that grows with the square of the number of tracks
    // and of the size of a property, and the copy would hold every level of
    // a nesting. Projects nest mlt, tractor, multitrack, playlist, entry,
    // producer, filter and property, with nested tractors a few levels more.
    static constexpr int MaxDepth = 100;
    static constexpr qint64 MaxFileSize = 256 * 1024 * 1024;
    // In bytes of UTF-8, as MLT holds it; a long text or the keyframes of a
    // long clip stay far below. MLT's loader grows a property's value piece
    // by piece: a value of 1 MiB loads in about half a second, and from
    // there the time climbs steeply (3 s at 1.25 MiB, 11 s at 2 MiB, two
    // minutes at 8 MiB and several at 16 MiB).
    static constexpr int MaxPropertySize = 512 * 1024;
    static constexpr int MaxTracks = 1000;
    // The largest width or height of a video mode: 16K, twice 8K.
    static constexpr int MaxFrameSize = 16384;
    // The largest term of a frame rate or an aspect ratio (30000/1001 is a
    // common one); a frame rate lies between 1 and 1000 frames a second.
    static constexpr int MaxRatioTerm = 1000000;
    static constexpr int MaxFrameRate = 1000;

    MltXmlChecker();

    // Reads the project and writes the copy. False when the project or the
    // temporary copy cannot be opened, or the project is no well-formed MLT
    // XML, or the engine must not load it; errorString() then says why, and
    // the copy is empty: a project read only in part is never repaired.
    bool check(const QString& fileName);
    QString errorString() const;
    // The line of the project at which reading failed; 0 when the failure
    // was no reading one (the file could not be opened at all).
    qint64 errorLine() const { return m_errorLine; }

    bool needsGpu() const { return m_needsGpu; }
    // Whether the copy differs from the project in what it means; only ever
    // true after a check() that succeeded.
    bool isCorrected() const { return m_isCorrected; }
    QString tempFileName() const { return m_tempFile.fileName(); }
    QStandardItemModel& unlinkedFilesModel() { return m_unlinkedFilesModel; }

private:
    // What an element's properties say about the file it reads.
    class MltXmlResource
    {
    public:
        void clear();

        QFileInfo info;
        QString hash;
        QString newHash;
        QString newDetail;
        QString prefix;
    };

    // How a value is read: a single number or time, or a rectangle (possibly
    // animated, with a time before each key frame).
    enum NumericKind { ScalarValue, RectangleValue };

    typedef QPair<QString, QString> Property;

    // An MLT element open around the reader, with what its properties said
    // so far.
    struct MltElement
    {
        QString mltClass;
        QString service;
        QString hash;
    };

    // An XML element open around the reader, for the checks of the
    // document's structure.
    struct OpenElement
    {
        QString name;
        // The id it defines, when it is a producer that others may use.
        QString id;
        // The tracks of a tractor or multitrack so far.
        int tracks = 0;
        // Tells apart elements that define the same id.
        int serial = 0;
    };

    // What an id names, as MLT's loader finds it while it reads: the latest
    // element that defined it.
    struct Definition
    {
        bool isProducer = false;
        bool isOpen = false;
        int serial = 0;
    };

    static bool isServiceClass(const QString& mltClass);

    void readMlt();
    bool checkPlace(const QString& name);
    bool checkStructure(const QString& name);
    bool checkReference(const QString& id, bool isTrack);
    bool checkProfile();
    void closeElement();
    void processProperties();
    void checkInAndOutPoints();
    bool checkNumericString(QString& value, NumericKind kind);
    bool checkScalar(QString& value);
    bool checkRectangle(QString& value);
    bool readResourceProperty(const QString& name, QString& value);
    bool fixUnlinkedFile(QString& value);
    void checkGpuEffects(const QString& service);
    void checkUnlinkedFile(const QString& service);
    bool fixWebVfxPath(QString& value);
    bool fixStreamIndex(QString& value);
    QString mltClass() const;

    QXmlStreamReader m_reader;
    QXmlStreamWriter m_writer;
    bool m_needsGpu;
    bool m_isCorrected;
    QChar m_decimalPoint;
    QTemporaryFile m_tempFile;
    bool m_hasComma;
    bool m_hasDot;
    bool m_numericValueChanged;
    QString m_basePath;
    QStandardItemModel m_unlinkedFilesModel;
    // The MLT elements open around the reader, innermost last, so that the
    // properties after a nested element are still its parent's.
    QVector<MltElement> m_elements;
    QVector<Property> m_properties;
    MltXmlResource m_resource;
    QVector<OpenElement> m_open;
    QHash<QString, Definition> m_definitions;
    int m_serial = 0;
    // The missing files of the unlinked files model, for a lookup that does
    // not grow with their number.
    QSet<QString> m_missingFiles;
    QString m_errorString;
    qint64 m_errorLine = 0;
};

#endif // MLTXMLCHECKER_H
