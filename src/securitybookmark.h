#ifndef SECURITYBOOKMARK_H
#define SECURITYBOOKMARK_H

#include <QString>

// Remembers the files the user opened, so that access to them can be
// restored at the next start.
//
// Where the system grants access to a file only for the process in which the
// user chose it, the stored bookmark turns back into such a grant. On Linux a
// file needs no grant: the bookmark of a file is its path, and resolving it
// gives the path itself. The list of bookmarks is kept all the same, so that
// the callers work alike everywhere.
//
// The list is a property list, "quorlane/bookmarks.plist" in the user's
// data folder, keyed by the paths exactly as the callers gave them.
class SecurityBookmark
{
public:
    SecurityBookmark() = delete;

    // The path of the bookmark list; null when the system names no data
    // folder. A list that cannot be read is replaced by an empty one.
    static QString bookmarkDataPlist();
    // 0 when the bookmark was made and stored, 1 when none could be made
    // (the file does not exist) or the list could not be written.
    static int createBookmark(const QString& path);
    // Opens access to every remembered file that still exists and drops the
    // others from the list; returns 0.
    static int resolveBookmarks();
    // Whether the list holds a bookmark for exactly this path.
    static bool hasAccessPermission(const QString& path);
};

// The calls of the rest of the program; paths are UTF-8.
int create_security_bookmark(const char* path);
int resolve_security_bookmark();
bool has_access_permission(const char* path);

#endif // SECURITYBOOKMARK_H
