/* QuickTime's dispatch as both sides follow it: the module and its entries,
 * the selectors, the records passed by address and the handle types. The
 * names, argument lists and meanings are QuickTime's public ones; the
 * selector numbers and the way arguments travel are this project's.
 *
 * A QuickTime function is one call of the dispatcher with its selector, its
 * arguments in their declared order, each widened to intptr_t (signed values
 * sign-extended, unsigned values and OSType codes zero-extended, Booleans 0
 * or 1, pointers and handles as they are), and their count. The result
 * travels back the same way: a handle as a pointer, a 32-bit value
 * sign-extended (unsigned 32-bit values such as dates zero-extended), an
 * OSErr or int16_t sign-extended, a Boolean 0 or 1, 0 for no result. */
#ifndef KAPREL_QUICKTIME_DISPATCH_H
#define KAPREL_QUICKTIME_DISPATCH_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* --- the module ---------------------------------------------------------- */

#define QT_MODULE_NAME "QuickTime.qts"
#define QT_ENTRY_CALL_COMPONENT_WITH_STORAGE "_CallComponentFunctionWithStorage"
#define QT_ENTRY_CALL_COMPONENT "_CallComponent"
#define QT_ENTRY_DISPATCHER "theQuickTimeDispatcher"

typedef intptr_t (*QTDispatcher)(uint32_t selector, const intptr_t *args, int32_t argc);
typedef intptr_t (*QTUncalledEntry)(void); /* present in the module; never called */

/* --- values -------------------------------------------------------------- */

typedef int32_t Fixed;      /* 16.16 */
typedef int32_t TimeValue;
typedef int32_t TimeScale;
typedef uint32_t OSType;    /* four characters, most significant byte first */
typedef int16_t OSErr;
typedef int32_t ComponentResult;

/* Handles: opaque, null meaning none. */
typedef struct QTMovieOpaque *QTMovie;
typedef struct QTTrackOpaque *QTTrack;
typedef struct QTMediaOpaque *QTMedia;
typedef struct QTMediaHandlerOpaque *QTMediaHandler;
typedef struct QTMovieControllerOpaque *QTMovieController;
typedef struct QTTimeBaseOpaque *QTTimeBase;
typedef struct QTPictureOpaque *QTPicHandle;

/* --- records passed by address ------------------------------------------ */

typedef struct {
    int16_t top, left, bottom, right;
} QTRect;

typedef struct {
    uint32_t lo;        /* the 64-bit value is hi:lo */
    int32_t hi;
    int32_t scale;
    QTTimeBase base;
} QTTimeRecord;

typedef struct {
    int16_t vRefNum;
    int32_t parID;
    uint8_t name[256];  /* a length byte and the file's full path */
} QTFSSpec;

/* --- selectors ----------------------------------------------------------- */

enum QTSelector {
    /* Movie Toolbox */
    kQTGetMovieTimeScale = 0x0101,        /* TimeScale (QTMovie) */
    kQTGetMovieTime = 0x0102,             /* TimeValue (QTMovie, QTTimeRecord *now: may be null) */
    kQTSetMovieTimeValue = 0x0103,        /* void (QTMovie, TimeValue) */
    kQTGetMovieDuration = 0x0104,         /* TimeValue (QTMovie) */
    kQTGetMovieTimeBase = 0x0105,         /* QTTimeBase (QTMovie) */
    kQTGoToBeginningOfMovie = 0x0106,     /* void (QTMovie) */
    kQTGoToEndOfMovie = 0x0107,           /* void (QTMovie) */
    kQTGetMoviePosterTime = 0x0108,       /* TimeValue (QTMovie) */
    kQTSetMoviePosterTime = 0x0109,       /* void (QTMovie, TimeValue) */
    kQTSetMovieSelection = 0x010A,        /* void (QTMovie, TimeValue start, TimeValue duration) */
    kQTGetMovieRate = 0x010B,             /* Fixed (QTMovie) */
    kQTSetMovieRate = 0x010C,             /* void (QTMovie, Fixed) */
    kQTGetMoviePreferredRate = 0x010D,    /* Fixed (QTMovie) */
    kQTSetMoviePreferredRate = 0x010E,    /* void (QTMovie, Fixed) */
    kQTGetMoviePreferredVolume = 0x010F,  /* int16_t (QTMovie) */
    kQTSetMoviePreferredVolume = 0x0110,  /* void (QTMovie, int16_t) */
    kQTGetMovieBox = 0x0111,              /* void (QTMovie, QTRect *) */
    kQTSetMovieBox = 0x0112,              /* void (QTMovie, const QTRect *) */
    kQTGetMovieCreationTime = 0x0113,     /* uint32_t (QTMovie) */
    kQTGetMovieModificationTime = 0x0114, /* uint32_t (QTMovie) */
    kQTGetMovieTrackCount = 0x0115,       /* int32_t (QTMovie) */
    kQTGetMovieIndTrack = 0x0116,         /* QTTrack (QTMovie, int32_t index: from 1) */
    kQTGetMoviePict = 0x0117,             /* QTPicHandle (QTMovie, TimeValue) */
    kQTPutMovieOnScrap = 0x0118,          /* OSErr (QTMovie, int32_t flags) */
    kQTNewMovieFromScrap = 0x0119,        /* QTMovie (int32_t flags) */
    kQTDisposeMovie = 0x011A,             /* void (QTMovie) */
    kQTGetMoviesError = 0x011B,           /* OSErr (void) */

    /* Tracks and media */
    kQTGetTrackVolume = 0x0201,           /* int16_t (QTTrack) */
    kQTSetTrackVolume = 0x0202,           /* void (QTTrack, int16_t) */
    kQTGetTrackCreationTime = 0x0203,     /* uint32_t (QTTrack) */
    kQTGetTrackModificationTime = 0x0204, /* uint32_t (QTTrack) */
    kQTGetTrackEnabled = 0x0205,          /* uint8_t (QTTrack) */
    kQTSetTrackEnabled = 0x0206,          /* void (QTTrack, uint8_t) */
    kQTSetTrackUsage = 0x0207,            /* void (QTTrack, int32_t usage) */
    kQTGetTrackDuration = 0x0208,         /* TimeValue (QTTrack) */
    kQTGetTrackOffset = 0x0209,           /* TimeValue (QTTrack) */
    kQTSetTrackOffset = 0x020A,           /* void (QTTrack, TimeValue) */
    kQTGetTrackLayer = 0x020B,            /* int16_t (QTTrack) */
    kQTSetTrackLayer = 0x020C,            /* void (QTTrack, int16_t) */
    kQTGetTrackMedia = 0x020D,            /* QTMedia (QTTrack) */
    kQTGetMediaCreationTime = 0x020E,     /* uint32_t (QTMedia) */
    kQTGetMediaModificationTime = 0x020F, /* uint32_t (QTMedia) */
    kQTGetMediaTimeScale = 0x0210,        /* TimeScale (QTMedia) */
    kQTSetMediaTimeScale = 0x0211,        /* void (QTMedia, TimeScale) */
    kQTGetMediaDuration = 0x0212,         /* TimeValue (QTMedia) */
    kQTGetMediaHandlerDescription = 0x0213, /* void (QTMedia, OSType *type, uint8_t *creatorName: may be
                                               null, OSType *manufacturer: may be null) */
    kQTGetMediaHandler = 0x0214,          /* QTMediaHandler (QTMedia) */

    /* Component Manager: (instance, component selector, args...) */
    kQTCallComponent = 0x0300,

    /* Files */
    kQTFSMakeFSSpec = 0x0601,       /* OSErr (int16_t vRefNum, int32_t dirID, const uint8_t *pascalName,
                                       QTFSSpec *) */
    kQTCreateMovieFile = 0x0602,    /* OSErr (const QTFSSpec *, OSType creator, int16_t scriptTag,
                                       int32_t createFlags, int16_t *fileRef: may be null,
                                       QTMovie *newMovie: may be null) */
    kQTOpenMovieFile = 0x0603,      /* OSErr (const QTFSSpec *, int16_t *fileRef, int8_t permission) */
    kQTAddMovieResource = 0x0604,   /* OSErr (QTMovie, int16_t fileRef, int16_t *resId,
                                       const uint8_t *pascalName) */
    kQTUpdateMovieResource = 0x0605, /* OSErr (QTMovie, int16_t fileRef, int16_t resId,
                                        const uint8_t *pascalName: may be null) */
    kQTCloseMovieFile = 0x0606,     /* OSErr (int16_t fileRef) */
    kQTFlattenMovieData = 0x0607,   /* QTMovie (QTMovie, int32_t flattenFlags, const QTFSSpec *,
                                       OSType creator, int16_t scriptTag, int32_t createFlags) */

    /* Drawing */
    kQTOffsetRect = 0x0701,         /* void (QTRect *, int16_t dh, int16_t dv) */
    kQTGetDIBFromPICT = 0x0702,     /* HGLOBAL (QTPicHandle): a packed 24-bit DIB in movable global
                                       memory, owned by the caller; null on failure */
    kQTKillPicture = 0x0703         /* void (QTPicHandle) */
};

/* Component selectors, the second argument of kQTCallComponent. */
enum QTComponentSelector {
    /* Media handler */
    kQTMediaGSetVolume = 0x0401,             /* (QTMediaHandler, int16_t volume) */
    kQTMediaGetEffectiveVolume = 0x0402,     /* (QTMediaHandler, int16_t *volume) */
    kQTMediaGetSoundBalance = 0x0403,        /* (QTMediaHandler, int16_t *balance) */
    kQTMediaSetSoundBalance = 0x0404,        /* (QTMediaHandler, int16_t balance) */
    kQTMediaGetSoundBassAndTreble = 0x0405,  /* (QTMediaHandler, int16_t *bass, int16_t *treble) */
    kQTMediaSetSoundBassAndTreble = 0x0406,  /* (QTMediaHandler, int16_t bass, int16_t treble) */

    /* Movie controller */
    kQTMCDoAction = 0x0501,          /* (QTMovieController, int16_t action, void *params) */
    kQTMCGetIndMovie = 0x0502,       /* QTMovie (QTMovieController, int16_t index) */
    kQTMCMovieChanged = 0x0503,      /* (QTMovieController, QTMovie) */
    kQTMCGetCurrentTime = 0x0504,    /* TimeValue (QTMovieController, TimeScale *scale) */
    kQTMCEnableEditing = 0x0505,     /* (QTMovieController, uint8_t) */
    kQTMCCut = 0x0506,               /* QTMovie (QTMovieController): the movie cut out, or null */
    kQTMCCopy = 0x0507,              /* QTMovie (QTMovieController): the copy, or null */
    kQTMCPaste = 0x0508,             /* (QTMovieController, QTMovie: null pastes the scrap) */
    kQTMCClear = 0x0509,             /* (QTMovieController) */
    kQTMCUndo = 0x050A,              /* (QTMovieController) */
    kQTMCGetControllerInfo = 0x050B  /* (QTMovieController, int32_t *flags) */
};

/* Controller actions (MCDoAction), QuickTime's published codes. A set
 * action's number or Boolean travels in params itself; a get action's
 * variable, a time action's QTTimeRecord and the grow-box QTRect go by
 * address. Get variables are as wide as the controller fills them: the
 * volume an int16_t, the Booleans one byte. */
enum QTControllerAction {
    mcActionGoToTime = 12,
    mcActionSetVolume = 14,
    mcActionGetVolume = 15,
    mcActionStep = 18,
    mcActionSetLooping = 21,
    mcActionGetLooping = 22,
    mcActionSetLoopIsPalindrome = 23,
    mcActionGetLoopIsPalindrome = 24,
    mcActionSetGrowBoxBounds = 25,
    mcActionSetSelectionBegin = 29,
    mcActionSetSelectionDuration = 30,
    mcActionSetKeysEnabled = 32,
    mcActionGetKeysEnabled = 33,
    mcActionSetPlaySelection = 34,
    mcActionGetPlaySelection = 35
};

/* --- errors -------------------------------------------------------------- */

enum QTError {
    kQTNoErr = 0,
    kQTFnfErr = -43,              /* a missing file */
    kQTParamErr = -50,            /* a null or unknown handle */
    kQTUnknownSelectorErr = -2095 /* a selector the module does not know; also every call before
                                     the module is bound */
};

/* Four-character codes. */
#define QT_FOUR_CC(a, b, c, d) \
    (((uint32_t)(uint8_t)(a) << 24) | ((uint32_t)(uint8_t)(b) << 16) | ((uint32_t)(uint8_t)(c) << 8) | \
     (uint32_t)(uint8_t)(d))
#define kQTVideoMediaType QT_FOUR_CC('v', 'i', 'd', 'e')
#define kQTSoundMediaType QT_FOUR_CC('s', 'o', 'u', 'n')

#ifdef __cplusplus
}
#endif

#endif /* KAPREL_QUICKTIME_DISPATCH_H */
