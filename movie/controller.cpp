/*
 * Passes movie controller actions to MCDoAction, with a value either packed into the pointer
 * argument or reached through it. A fixed table records which actions take an address and how many
 * bytes lie there.
 */
#include "movie/controller.h"

#include "movie/quicktime.h"

namespace movie {

namespace {

struct AddressAction {
    int16_t action;
    int32_t size;
};

// The known actions whose params is an address, and what lies there.
constexpr AddressAction kAddressActions[] = {
    {mcActionGoToTime, sizeof(QTTimeRecord)},
    {mcActionGetVolume, sizeof(int16_t)},
    {mcActionGetLooping, sizeof(uint8_t)},
    {mcActionGetLoopIsPalindrome, sizeof(uint8_t)},
    {mcActionSetGrowBoxBounds, sizeof(QTRect)},
    {mcActionSetSelectionBegin, sizeof(QTTimeRecord)},
    {mcActionSetSelectionDuration, sizeof(QTTimeRecord)},
    {mcActionGetKeysEnabled, sizeof(uint8_t)},
    {mcActionGetPlaySelection, sizeof(uint8_t)},
};

}  // namespace

QTMovie MovieOf(QTMovieController controller) { return controller ? qt::MCGetIndMovie(controller, 0) : nullptr; }

void SetAction(QTMovieController controller, int16_t action, intptr_t value) {
    // The number becomes the pointer's own bits and is not the address of a variable, so a value
    // of 1 travels as address 1.
    qt::MCDoAction(controller, action, reinterpret_cast<void *>(value));
}

RBBoolean GetBooleanAction(QTMovieController controller, int16_t action) {
    uint8_t value = 0;
    qt::MCDoAction(controller, action, &value);
    // Any nonzero byte counts as True and is returned as exactly 1.
    return value != 0 ? 1 : 0;
}

int32_t ActionParameterSize(int16_t action) {
    for (const AddressAction &known : kAddressActions)
        if (known.action == action) return known.size;
    return 0;
}

}  // namespace movie
