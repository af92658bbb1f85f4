// One accessor per host service. Each looks its service up through the kept
// resolver on first use and keeps the address; while none is kept it looks
// again at every call. A service the host lacks makes the call a no-op that
// yields 0 (nil, False).
#pragma once

#include <cstdint>

#include "host/binding.h"
#include "host/records.h"
#include "host/types.h"

namespace host {
KAPREL_BINDING_BEGIN

typedef void *(*Resolver)(const char *serviceName);

void KeepResolver(Resolver resolver);
void *LookUp(const char *serviceName);  // null without a resolver

template <typename Signature>
class Service;

template <typename R, typename... A>
class Service<R(A...)> {
public:
    explicit constexpr Service(const char *name) : name_(name) {}

    R operator()(A... args) {
        if (!address_) address_ = reinterpret_cast<R (*)(A...)>(LookUp(name_));
        if (!address_) return R();
        return address_(args...);
    }

private:
    const char *name_;
    R (*address_)(A...) = nullptr;
};

#define KAPREL_SERVICE(name, signature) inline Service<signature> name{#name}

KAPREL_SERVICE(RegisterPluginVersion, void(int32_t));
KAPREL_SERVICE(PluginRegisterMethod, void(MethodDefinition *));
KAPREL_SERVICE(PluginRegisterClass, void(ClassDefinition *));
KAPREL_SERVICE(PluginRegisterClassExtension, void(ClassDefinition *));
KAPREL_SERVICE(REALBuildString, REALstring(const char *, int32_t));
KAPREL_SERVICE(REALLockString, void(REALstring));
KAPREL_SERVICE(REALUnlockString, void(REALstring));
KAPREL_SERVICE(StringGetPString, const unsigned char *(REALstring));
KAPREL_SERVICE(REALpathFromFolderItem, REALstring(REALfolderItem));
KAPREL_SERVICE(REALUnlockObject, void(void *));
KAPREL_SERVICE(lockPictureDescription, int32_t(REALpicture, PictureDescription *));
KAPREL_SERVICE(unlockPictureDescription, void(REALpicture));
KAPREL_SERVICE(drawPicturePrimitive, void(HDC, REALpicture, const Rect16 *, int32_t));
KAPREL_SERVICE(REALBuildPictureFromDIB, REALpicture(HGLOBAL, int32_t));
KAPREL_SERVICE(newMemoryBlock, REALmemoryBlock(int32_t));
KAPREL_SERVICE(memoryBlockGetPtr, void *(REALmemoryBlock));
KAPREL_SERVICE(memoryBlockGetSize, int32_t(REALmemoryBlock));
KAPREL_SERVICE(getMovieMovie, QTMovie(REALmovie));
KAPREL_SERVICE(getMoviePlayerController, QTMovieController(REALmoviePlayer));
KAPREL_SERVICE(REALenterMovies, int32_t());

#undef KAPREL_SERVICE

KAPREL_BINDING_END
}  // namespace host
