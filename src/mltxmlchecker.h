#ifndef MLTXMLCHECKER_H
#define MLTXMLCHECKER_H

#include <QChar>
#include <QFileInfo>
#include <QPair>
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
// One checker serves one opening: check() runs once, and once more after the
// user has chosen replacements in the unlinked files model. Nothing is reset
// between the runs. The temporary copy goes with the checker.
class MltXmlChecker
{
public:
    // Column 0 of the unlinked files model: the missing file; column 1: the
    // replacement. Both keep a file hash under this role.
    static const int HashRole = Qt::UserRole + 1;

    MltXmlChecker();

    // Reads the project and writes the copy. False when the project or the
    // temporary copy cannot be opened, or the project is no well-formed MLT
    // XML; errorString() then says why.
    bool check(const QString& fileName);
    QString errorString() const;
    // The line of the project at which reading failed; 0 when the failure
    // was no reading one (the file could not be opened at all).
    qint64 errorLine() const { return m_errorLine; }

    bool needsGpu() const { return m_needsGpu; }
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

    static bool isServiceClass(const QString& mltClass);

    void readMlt();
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
    QString m_errorString;
    qint64 m_errorLine = 0;
};

#endif // MLTXMLCHECKER_H
