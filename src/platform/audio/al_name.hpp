#pragma once
// Owns one OpenAL object name (a buffer or a source) and deletes it when
// it goes. Used only inside the audio module; the context the name was made
// in must be current when the holder is destroyed (AlContext sees to it).

#include <AL/al.h>

#include <utility>

namespace pw {

template <void (*Generate)(ALsizei, ALuint*), void (*Delete)(ALsizei, const ALuint*)>
class AlName {
  public:
    AlName() = default;
    AlName(const AlName&) = delete;
    AlName& operator=(const AlName&) = delete;
    AlName(AlName&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    AlName& operator=(AlName&& other) noexcept {
        if (this != &other) {
            Release();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ~AlName() { Release(); }

    // A fresh name; empty (0) when OpenAL has none left.
    static AlName Make() {
        alGetError();
        AlName made;
        Generate(1, &made.id_);
        if (alGetError() != AL_NO_ERROR) made.id_ = 0;
        return made;
    }

    ALuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

  private:
    void Release() {
        if (id_ != 0) Delete(1, &id_);
        id_ = 0;
    }

    ALuint id_ = 0;
};

using AlBuffer = AlName<alGenBuffers, alDeleteBuffers>;
using AlSource = AlName<alGenSources, alDeleteSources>;

}  // namespace pw
