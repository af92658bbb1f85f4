/* The stand-in QuickTime's own interface for tests, under names the
 * libraries never call. The module exports one more entry,
 * QT_STANDIN_CONTROL_ENTRY, which gives this table. Everything here works on
 * the same model that the dispatcher serves.
 *
 * The model in short:
 * - A movie has a time scale, a current time, rates, a preferred volume, a
 *   box, a poster time, a selection, dates and a time base; its duration is
 *   the end of its longest track (offset + duration).
 * - A track plays a run of content in movie time units; its media reports
 *   the same run in the media's own time scale (truncated). Video content is
 *   frames: frame i of a track built with first tag t carries the tag
 *   (t + i) & 0xFF. A picture of a frame is the movie box in size; its pixel
 *   in column x of row y (0 at the top) is red = tag, green = x & 0xFF,
 *   blue = y & 0xFF. Where no video plays the picture is black.
 * - Every media handler takes a volume; only a sound media's ('soun') has a
 *   balance, bass and treble, others give QT_BAD_COMPONENT_SELECTOR for them.
 *   The effective volume is handler volume x track volume / 256.
 * - A movie with an empty box has no pictures (null, kQTParamErr).
 * - A controller fills a get action's Boolean with a byte that is not
 *   always 1 when true (0x80, 1, 0xFF, 2 in turn from Reset on).
 * - A time action's record must carry the controller's movie's time base;
 *   another base is refused (kQTParamErr) and noted as a misuse.
 * - Every call sets the error GetMoviesError reports next, GetMoviesError
 *   itself included: reading it leaves 0.
 * - A controller edits its movie's selection when editing is enabled. The
 *   scrap holds one movie of its own (not counted as live).
 * - Null handles give kQTParamErr; a handle that is not live is noted as a
 *   misuse too, as is an argument outside its declared type's range or a
 *   call with the wrong number of arguments. */
#ifndef KAPREL_QUICKTIME_STANDIN_CONTROL_H
#define KAPREL_QUICKTIME_STANDIN_CONTROL_H

#include <stdint.h>

#include "contracts/quicktime_dispatch.h"

#ifdef __cplusplus
extern "C" {
#endif

#define QT_STANDIN_CONTROL_ENTRY "KaprelQuickTimeStandInControl"
#define QT_STANDIN_CONTROL_VERSION 3

/* What the sound calls give on a media that is not sound. */
#define QT_BAD_COMPONENT_SELECTOR ((int32_t)0x80008002)
/* The error a planned failure gives when the test names none. */
#define QT_MEM_FULL_ERR (-108)

/* Controller info flags that MCGetControllerInfo gives. */
enum QTControllerInfo {
    mcInfoUndoAvailable = 1 << 0,
    mcInfoCutAvailable = 1 << 1,
    mcInfoCopyAvailable = 1 << 2,
    mcInfoPasteAvailable = 1 << 3,
    mcInfoClearAvailable = 1 << 4,
    mcInfoHasSound = 1 << 5,
    mcInfoIsPlaying = 1 << 6,
    mcInfoIsLooping = 1 << 7,
    mcInfoIsInPalindrome = 1 << 8,
    mcInfoEditingEnabled = 1 << 9
};

/* A track to add to a movie. */
typedef struct {
    OSType mediaType;        /* kQTVideoMediaType, kQTSoundMediaType, or any code; 0 for none */
    TimeScale mediaScale;    /* the media's time scale, above 0 */
    TimeValue mediaDuration; /* the content's length in media units */
    TimeValue frameDuration; /* video: media units per frame (0: no frames) */
    int32_t firstTag;        /* video: the tag of the first frame */
    uint8_t noHandler;       /* 1: the media has no media handler */
} QTStandInTrackSpec;

/* Kinds counted by LiveCount. */
enum QTStandInKind {
    kQTStandInMovies = 1,      /* handed out and not disposed of (the scrap's own excluded) */
    kQTStandInControllers = 2,
    kQTStandInPictures = 3
};

/* Values of the model that have no call of their own, or that tests read
 * back without going through the dispatcher. Get gives 0 and notes a misuse
 * for a field the handle's kind does not have. */
enum QTStandInField {
    /* movie */
    kQTFieldCreationTime = 1,     /* also track and media */
    kQTFieldModificationTime = 2, /* also track and media */
    kQTFieldTime = 3,
    kQTFieldSelectionStart = 4,
    kQTFieldSelectionDuration = 5,
    kQTFieldVolume = 6,           /* movie: the preferred volume; controller: its volume */
    /* track */
    kQTFieldUsage = 10,
    kQTFieldHasMedia = 11,           /* 0: GetTrackMedia gives none (the track still plays); 1 at first */
    /* media */
    kQTFieldMediaType = 20,
    /* controller */
    kQTFieldEditing = 30,
    kQTFieldLooping = 31,
    kQTFieldPalindrome = 32,
    kQTFieldKeysEnabled = 33,
    kQTFieldPlaySelection = 34,
    kQTFieldGrowBoxTop = 35,
    kQTFieldGrowBoxLeft = 36,
    kQTFieldGrowBoxBottom = 37,
    kQTFieldGrowBoxRight = 38,
    kQTFieldMovieChangedCount = 39,  /* MCMovieChanged calls for its movie */
    kQTFieldLastTimeLo = 40,         /* the last time record a time action received */
    kQTFieldLastTimeHi = 41,
    kQTFieldLastTimeScale = 42,
    kQTFieldLastTimeBase = 43,
    kQTFieldLastStep = 44,           /* the last mcActionStep count */
    kQTFieldLastAction = 45,         /* the last action MCDoAction received, and its params */
    kQTFieldLastActionParams = 46,
    kQTFieldPasteCount = 47,
    kQTFieldPastedBoxTop = 48,       /* the box of the last movie handed to MCPaste */
    kQTFieldPastedBoxLeft = 49,
    kQTFieldPastedBoxBottom = 50,
    kQTFieldPastedBoxRight = 51,
    kQTFieldExtraInfoFlags = 52,     /* or-ed into the controller info */
    /* picture */
    kQTFieldPictureTag = 60,         /* -1 for a picture without a frame */
    kQTFieldPictureWidth = 61,
    kQTFieldPictureHeight = 62,
    /* media handler */
    kQTFieldHandlerVolume = 70,
    kQTFieldBass = 71,
    kQTFieldTreble = 72,
    kQTFieldBalance = 73
};

/* One dispatcher call as the module received it. */
typedef struct {
    uint32_t selector;           /* for a component call, kQTCallComponent */
    uint32_t componentSelector;  /* 0 unless a component call */
    int32_t argc;                /* the arguments after the component selector */
    intptr_t args[10];           /* for a component call args[0] is the instance */
} QTStandInCall;

typedef struct {
    int32_t version; /* QT_STANDIN_CONTROL_VERSION */

    /* Disposes of everything, empties the scrap, clears the log, the
     * planned failures, the misuses and the error. */
    void (*Reset)(void);

    /* Building */
    QTMovie (*NewMovie)(TimeScale scale, QTRect box);
    QTTrack (*AddTrack)(QTMovie movie, const QTStandInTrackSpec *spec);
    QTMovieController (*NewController)(QTMovie movie);
    void (*DisposeController)(QTMovieController controller);

    /* State */
    int64_t (*Get)(const void *handle, int32_t field);
    void (*Set)(void *handle, int32_t field, int64_t value);
    QTMovie (*ScrapMovie)(void); /* the scrap's own movie, or null; read it, never dispose it */
    int32_t (*LiveCount)(int32_t kind);

    /* Planned failures, counted per selector (a component call's own
     * selector for component calls). FailCall: the n-th call from now does
     * nothing, gives null or 0 (error as its OSErr or ComponentResult) and
     * leaves error for GetMoviesError. ReportError: the n-th call does its
     * work but leaves error. n 0 clears. */
    void (*FailCall)(uint32_t selector, int32_t n, int32_t error);
    void (*ReportError)(uint32_t selector, int32_t n, int32_t error);
    int32_t (*CallsOf)(uint32_t selector);

    /* The call log */
    int32_t (*LogSize)(void);
    const QTStandInCall *(*LogEntry)(int32_t index);
    void (*ClearLog)(void);

    /* Misuses the module saw */
    int32_t (*MisuseCount)(void);
    const char *(*Misuse)(int32_t index);
    void (*ClearMisuses)(void);

    /* Calls are logged unless this is given 0 (which clears the log); counts
     * and planned failures work either way. On at load and after Reset. */
    void (*RecordCalls)(int32_t on);

    /* The n-th call of a selector from now does its work and gives its
     * result but writes none of the out-parameters that QuickTime may leave
     * as the caller preset them: a get action's variable, MCGetCurrentTime's
     * scale, MCGetControllerInfo's flags, a media handler's values and the
     * media type of GetMediaHandlerDescription. n 0 clears. */
    void (*LeaveOutputs)(uint32_t selector, int32_t n);
} QTStandInControl;

typedef const QTStandInControl *(*QTStandInControlEntry)(void);

#ifdef __cplusplus
}
#endif

#endif /* KAPREL_QUICKTIME_STANDIN_CONTROL_H */
