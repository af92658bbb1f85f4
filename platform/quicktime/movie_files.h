// The stand-in's movies as movie files hold them. A movie is written either
// referring to its media where they are (the stand-in's own frames, made on
// demand) or, flattened, with its media data copied into the file; either
// file reads back as the movie it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/quicktime/model.h"
#include "platform/quicktime/movie_atoms.h"

namespace qtmodel {

// The image of a movie whose media stay in the stand-in's frames: each run
// of a track one chunk and one edit. False when a size or an offset does
// not fit a movie file's 32 bits.
bool ReferenceImage(const Movie &movie, qtfile::MovieImage &image);

// The same movie with its media data in the file itself, from `dataStart`
// on, chunk after chunk in track order; `dataSize` is their total. False
// when the data would reach past what every C runtime can seek (2 GB).
bool SelfContainedImage(const qtfile::MovieImage &reference, uint32_t dataStart, qtfile::MovieImage &image,
                        uint32_t &dataSize);

// Hands `write` the media data of a reference image in the order that
// SelfContainedImage lays them out. False when a write fails.
bool WriteMediaData(const qtfile::MovieImage &reference, const std::function<bool(const uint8_t *, size_t)> &write);

// A new movie of an image, or null with `error` set: the image holds what
// no movie can, or data that cannot be had. byteAt(offset) reads a byte of
// the file the image came from, -1 when there is none.
Movie *MovieOfImage(const qtfile::MovieImage &image, const std::function<int(uint32_t offset)> &byteAt,
                    int32_t &error);

}  // namespace qtmodel
