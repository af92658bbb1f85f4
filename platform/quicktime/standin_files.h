/* The stand-in QuickTime's movie files, for tests, under names the
 * libraries never call. The module exports QT_STANDIN_FILES_ENTRY, which
 * gives this table.
 *
 * The files in short:
 * - An FSSpec holds a full path (vRefNum 0, parID 0); the files
 *   are the platform's own, opened through the C runtime, so a path is a
 *   Windows path on Windows and a POSIX path elsewhere.
 * - Files have a data fork only. A movie lies in it as a 'moov' atom
 *   (resource id movieInDataForkResID); writing it again marks the old atom
 *   'free' and appends the new one. A saved movie refers to its media where
 *   they are, the stand-in's own frames ('kpft' data references); a
 *   flattened file carries them in an 'mdat' atom: video frames as raw
 *   24-bit RGB (red = the frame's tag, green = x, blue = y, top row first),
 *   sound as 16-bit big-endian mono silence, one sample per media unit.
 * - The creator code each file was last created with here is kept, as
 *   QuickTime for Windows keeps no creator in the file.
 * - File references are handed out a stride apart, never the lowest free
 *   number; Reset starts them again where they start at load. */
#ifndef KAPREL_QUICKTIME_STANDIN_FILES_H
#define KAPREL_QUICKTIME_STANDIN_FILES_H

#include <stdint.h>

#include "contracts/quicktime_dispatch.h"

#ifdef __cplusplus
extern "C" {
#endif

#define QT_STANDIN_FILES_ENTRY "KaprelQuickTimeStandInFiles"
#define QT_STANDIN_FILES_VERSION 1

/* QuickTime's published values for the file calls. */
#define QT_CREATE_DELETE_CUR_FILE ((int32_t)0x80000000)   /* createMovieFileDeleteCurFile */
#define QT_CREATE_DONT_CREATE_MOVIE ((int32_t)0x40000000) /* createMovieFileDontCreateMovie */
#define QT_CREATE_DONT_OPEN_FILE ((int32_t)0x20000000)    /* createMovieFileDontOpenFile */
#define QT_CREATE_DONT_CREATE_RES_FILE ((int32_t)0x10000000) /* createMovieFileDontCreateResFile */
#define QT_FLATTEN_ADD_MOVIE_TO_DATA_FORK 1
#define QT_MOVIE_IN_DATA_FORK_RES_ID (-1)

enum QTFilePermission { kQTCurPerm = 0, kQTRdPerm = 1, kQTWrPerm = 2, kQTRdWrPerm = 3, kQTRdWrShPerm = 4 };

/* Errors of the file calls, besides those of contracts/quicktime_dispatch.h. */
enum QTFileError {
    kQTDskFulErr = -34,              /* a file larger than the stand-in writes (2 GB) */
    kQTNsvErr = -35,                 /* a volume other than 0: only full paths are known */
    kQTIoErr = -36,
    kQTBdNamErr = -37,               /* a name with a NUL byte in it */
    kQTTmfoErr = -42,                /* every file reference in use */
    kQTDupFNErr = -48,               /* the file exists and is not to be deleted */
    kQTRfNumErr = -51,               /* not an open file's reference */
    kQTPermErr = -54,
    kQTWrPermErr = -61,              /* written through a reference opened read-only */
    kQTResNotFound = -192,           /* no movie in the data fork to update, or not the data fork's id */
    kQTResFNotFound = -193,          /* a movie outside the data fork: there is no resource fork */
    kQTCouldNotResolveDataRef = -2000,
    kQTBadPublicMovieAtom = -2002,   /* a 'moov' atom that cannot be read */
    kQTNoMovieFound = -2048          /* no 'moov' atom in the file */
};

typedef struct {
    int32_t version; /* QT_STANDIN_FILES_VERSION */

    /* Closes every file left open and forgets the creator codes. */
    void (*Reset)(void);
    int32_t (*OpenFileCount)(void);
    /* The creator code the file at the path was last created with, 0 if
     * none. */
    OSType (*CreatorOf)(const char *path);
    /* Reads the movie in the data fork of the file at the path: a new movie
     * the caller disposes of (DisposeMovie), or null and the error. */
    OSErr (*NewMovieFromFile)(const char *path, QTMovie *movie);
} QTStandInFiles;

typedef const QTStandInFiles *(*QTStandInFilesEntry)(void);

#ifdef __cplusplus
}
#endif

#endif /* KAPREL_QUICKTIME_STANDIN_FILES_H */
