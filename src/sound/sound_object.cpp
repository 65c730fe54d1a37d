// Sound objects: the play state machine, the timed parameters, the choice of material
// and the voice.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>

#include "sound/akb_reader.h"
#include "sound/sound_library.h"
#include "sound/sound_log.h"
#include "sound/voice.h"

namespace KORV {

namespace {

// b + (rand() mod 101) x 0.01 x (a - b): a value drawn from a header's or an action's
// range.
float DrawFromRange(float a, float b) {
    // A draw of 0 gives b and one of 100 gives a, so both ends can come out. With a = 1.2 and b =
    // 0.8, a draw of 25 gives 0.9.
    return b + static_cast<float>(std::rand() % 101) * 0.01f * (a - b);
}

}  // namespace

SoundImpl::~SoundImpl() { delete voice_; }

void SoundImpl::SetHandle(uint32_t handle) {
    handle_ = handle;
    playState_.store(kReady);
}

// While the library is suspended, RequestPlay parks the sound in kPlayWaiting, and Update starts
// it once this returns 1.
uint8_t OnMemorySound::IsReady() { return SoundSystem::IsSuspended() ? 0 : 1; }

// Keeps the header pointer without copying, so that memory must stay valid and writable for the
// sound's life: Play records the last material through it.
uint8_t OnMemorySound::Initialize(uint32_t handle, uint8_t* header) {
    header_ = header;
    handle_ = handle;
    is3D_ = 0;
    playState_.store(kReady);
    effectiveVolume_.store(ComputeEffectiveVolume());
    return 0;
}

uint8_t SoundImpl::GetPriority() { return SndGetAkbPriority(GetHeader()); }

// The gains multiply, so one factor at 0 silences the sound. A volume of 0.5 with a fade that
// stands at 0.5 gives 0.25 if the rest are 1.
float SoundImpl::ComputeEffectiveVolume() {
    return ruleVolume_.Value() * playFade_.Value() * pauseFade_.Value() * volume_.Value() *
           SndGetAkbVolume(GetHeader()) * randomVolume_.Value() * headerVolumeFactor_ * categoryVolume_ * attenuation_;
}

float SoundImpl::GetEffectivePitch() { return pitch_.Value() * randomPitch_.Value() * headerPitchFactor_; }

float SoundImpl::GetEffectivePan() { return pan3D_ + pan_.Value(); }

void SoundImpl::ApplyVolume() {
    const float volume = ComputeEffectiveVolume();
    effectiveVolume_.store(volume);
    if (voice_ != nullptr) voice_->SetVolume(volume);
}

void SoundImpl::ApplyPitch() {
    if (voice_ != nullptr) voice_->SetPitch(GetEffectivePitch());
}

void SoundImpl::ApplyPan() {
    if (voice_ != nullptr) voice_->SetPan(GetEffectivePan());
}

// Starts a kReady sound at once or, if IsReady says no, leaves it waiting for Update. In later
// states the request is logged and returns 0 without restarting anything; kNotReady gives 255.
uint8_t SoundImpl::RequestPlay(int32_t fade, int32_t start) {
    switch (playState_.load()) {
        case kNotReady: SndLogWarn("Play sound is not ready[%d]", static_cast<int>(handle_)); return 255;
        case kReady:
            playFade_.Set(1.0f, fade);
            playTime_ += static_cast<uint32_t>(start);
            startPosition_ = start;
            effectiveVolume_.store(ComputeEffectiveVolume());
            if (IsReady()) return Play();
            playState_.store(kPlayWaiting);
            return 0;
        case kPlayWaiting: SndLogInfo("Play sound is already play waiting[%d]", static_cast<int>(handle_)); return 0;
        case kPlaying: SndLogInfo("Play sound is already playing[%d]", static_cast<int>(handle_)); return 0;
        case kFinishWaiting: SndLogInfo("Play sound is already finish waiting[%d]", static_cast<int>(handle_)); return 0;
        default: SndLogInfo("Play sound is already finished[%d]", static_cast<int>(handle_)); return 0;
    }
}

// Chooses a material, asks the instance rules, creates the voice and sets its levels before
// starting it. A sound with nothing to play, or one the rules refuse, finishes and still returns
// 0; 255 means a wrong state or a failed voice.
uint8_t SoundImpl::Play() {
    const int32_t state = playState_.load();
    if (state != kReady && state != kPlayWaiting) return 255;
    uint8_t* header = const_cast<uint8_t*>(GetHeader());
    uint32_t material = 0;
    if (!SndIsAkbHeader(header)) {
        const uint32_t count = SndGetAkbMaterialCount(header);
        const uint8_t type = SndGetAkbPlayType(header);
        // A record without materials has nothing to play, whatever its type.
        if (type == 0 || count == 0) {
            SndLogInfo("empty!!!");
            Finish();
            return 0;
        }
        if (type == 2) {
            // Weights act as thresholds, tested in order against a draw from 0 to 100. With
            // weights 30 and 100, a draw up to 30 takes material 0 and a higher one takes material
            // 1. If no weight reaches the draw, the sound finishes unheard.
            const uint32_t r = static_cast<uint32_t>(std::rand() % 101);
            int32_t choice = -1;
            for (uint32_t i = 0; i < count && choice < 0; ++i) {
                if (SndGetAkbMaterialWeight(header, i) >= r) choice = static_cast<int32_t>(i);
            }
            if (choice < 0) {
                SndSetAkbLastMaterial(header, 255);
                Finish();
                return 0;
            }
            // Avoids the same material twice running by switching to the highest weight among the
            // others. If no other material has a weight above 0, the repeat stands.
            if (choice == SndGetAkbLastMaterial(header)) {
                int32_t other = -1;
                uint8_t best = 0;
                for (uint32_t i = 0; i < count; ++i) {
                    const uint8_t weight = SndGetAkbMaterialWeight(header, i);
                    if (static_cast<int32_t>(i) != choice && weight > best) {
                        best = weight;
                        other = static_cast<int32_t>(i);
                    }
                }
                if (other >= 0) choice = other;
            }
            SndSetAkbLastMaterial(header, static_cast<uint8_t>(choice));
            material = static_cast<uint32_t>(choice);
        } else if (type == 3) {
            const uint8_t last = SndGetAkbLastMaterial(header);
            // Plays the materials in turn, with 255 standing for none played yet. With 3
            // materials, 255 gives 0, 0 gives 1, and 2 wraps to 0.
            material = last == 255 ? 0 : (last + 1u) % count;
            SndSetAkbLastMaterial(header, static_cast<uint8_t>(material));
        } else if (type == 4) {
            twoDimensional_ = 1;
        }
    }
    if (CheckInstanceRules() == 0) {
        Finish();
        return 0;
    }
    voice_ = new (std::nothrow) Voice(this, SndGetAkbMaterial(header, material));
    if (voice_ == nullptr) {
        SndLogWarn("[SoundImpl::Play] create voice failed!! heap memory insufficient");
        Finish();
        return 255;
    }
    if (voice_->Initialize(IsStreaming(), startPosition_) != 0) {
        SndLogWarn("[SoundImpl::Play]voice create failed");
        Finish();
        return 255;
    }
    const uint32_t category = SndGetAkbCategory(header);
    CategoryImpl* impl = category != 0 ? CategoryManager::Get(category - 1) : nullptr;
    if (impl != nullptr) {
        impl->AddSound(handle_);
        if (playState_.load() == kFinished) return 0;  // the category stopped this very sound
    } else if (CategoryManager::Enabled()) {
        SndLogWarn("SoundManager::CreateSound System created a data that has not been registered category!! [category = %d]",
                   static_cast<int>(category));
    }
    if (SndHasAkbRandomVolume(header)) {
        const AkbRange range = SndGetAkbRandomVolumeRange(header);
        headerVolumeFactor_ = DrawFromRange(range.first, range.second);
    }
    if (SndHasAkbRandomPitch(header)) {
        const AkbRange range = SndGetAkbRandomPitchRange(header);
        headerPitchFactor_ = DrawFromRange(range.first, range.second);
    }
    const AkbRange distance = SndGetAkbDistanceRange(header);
    minDistance_ = distance.first;
    maxDistance_ = distance.second;
    Update3D();
    ApplyVolume();
    ApplyPitch();
    ApplyPan();
    voice_->Start();
    playState_.store(kPlaying);
    // A sound paused while it waited starts with its voice paused, and Resume lets it run.
    if (pauseState_.load() == kPaused) voice_->Pause();
    return 0;
}

// A sound that has not started finishes at once. Otherwise the play fade heads for 0 and the sound
// stays in kFinishWaiting until Update sees the voice end.
void SoundImpl::Stop(int32_t fade) {
    const int32_t state = playState_.load();
    if (state <= kPlayWaiting) {
        Finish();
        return;
    }
    if (state == kFinished) return;
    playFade_.Set(0.0f, fade);
    // A second Stop cuts a running fade short. A paused sound is cut too, because Update does not
    // advance fades while the sound is paused and the fade would never reach 0.
    if (state == kFinishWaiting || pauseState_.load() == kPaused || fade == 0) {
        if (voice_ != nullptr) voice_->Stop();
    }
    playState_.store(kFinishWaiting);
    effectiveVolume_.store(ComputeEffectiveVolume());
}

// Has the same effect as Stop(0).
void SoundImpl::StopNow() {
    const int32_t state = playState_.load();
    if (state <= kPlayWaiting) {
        Finish();
        return;
    }
    if (state == kFinished) return;
    playFade_.Set(0.0f, 0);
    if (voice_ != nullptr) voice_->Stop();
    playState_.store(kFinishWaiting);
    effectiveVolume_.store(ComputeEffectiveVolume());
}

// Pauses are counted: two Pause calls need two Resume calls, and the fade and the state are set by
// the first one alone. A sound on its way to finishing ignores them.
void SoundImpl::Pause(int32_t fade) {
    const int32_t state = playState_.load();
    if (state == kFinishWaiting || state == kFinished) return;
    if (pauseCount_ < 1) {
        pauseFade_.Set(0.0f, fade);
        if (fade == 0) {
            ApplyVolume();
            if (voice_ != nullptr) voice_->Pause();
            pauseState_.store(kPaused);
        } else {
            pauseState_.store(kPausing);
        }
    }
    ++pauseCount_;
}

// Takes effect on the last outstanding pause; at a higher count it just lowers the count. The
// voice resumes at once while the volume fades back in.
void SoundImpl::Resume(int32_t fade) {
    if (pauseCount_ == 1) {
        pauseFade_.Set(1.0f, fade);
        if (fade == 0) ApplyVolume();
        if (voice_ != nullptr) voice_->Resume();
        pauseState_.store(kRunning);
    }
    DropPauseCount();
}

// A change with no time is applied here; a timed one is applied by Update as the parameter
// advances. The other timed setters below follow the same rule.
void SoundImpl::SetVolumeParam(float volume, int32_t ms) {
    volume_.Set(volume, ms);
    if (ms == 0) ApplyVolume();
}

void SoundImpl::SetPitchParam(float ratio, int32_t ms) {
    pitch_.Set(ratio, ms);
    if (ms == 0) ApplyPitch();
}

void SoundImpl::SetPanParam(float pan, int32_t ms) {
    pan_.Set(pan, ms);
    if (ms == 0) ApplyPan();
}

void SoundImpl::SetRandomVolumeParam(float a, float b, int32_t ms) {
    randomVolume_.Set(DrawFromRange(a, b), ms);
    if (ms == 0) ApplyVolume();
}

void SoundImpl::SetRandomPitchParam(float a, float b, int32_t ms) {
    randomPitch_.Set(DrawFromRange(a, b), ms);
    if (ms == 0) ApplyPitch();
}

void SoundImpl::SetCategoryVolume(float value) {
    if (value == categoryVolume_) return;
    categoryVolume_ = value;
    ApplyVolume();
}

void SoundImpl::SetPosition(float x, float y, float z) {
    position_[0] = x;
    position_[1] = y;
    position_[2] = z;
}

void SoundImpl::SetRuleVolume(float target, int32_t ms) {
    ruleVolume_.Set(target, ms);
    if (ms == 0) ApplyVolume();
}

// Parameters advance and are applied before the fade tests further down, so a pause or stop fade
// that reaches 0 in this turn takes hold in this turn. A waiting sound passes through here too,
// which is how it gets started.
void SoundImpl::Update(int32_t elapsed) {
    const int32_t state = playState_.load();
    if (state == kNotReady || state == kReady || state == kFinished) return;
    if (voice_ != nullptr && voice_->IsEnded()) {
        Finish();
        return;
    }
    if (pauseState_.load() != kPaused) {
        bool volume = false, pitch = false, pan = false;
        if (is3D_) {
            Update3D();
            volume = pan = true;
        }
        for (InterpolatedParam* p : {&playFade_, &ruleVolume_, &volume_, &pauseFade_, &randomVolume_}) {
            if (p->Running()) {
                p->Advance(elapsed);
                volume = true;
            }
        }
        for (InterpolatedParam* p : {&pitch_, &randomPitch_}) {
            if (p->Running()) {
                p->Advance(elapsed);
                pitch = true;
            }
        }
        if (pan_.Running()) {
            pan_.Advance(elapsed);
            pan = true;
        }
        if (volume) ApplyVolume();
        if (pitch) ApplyPitch();
        if (pan) ApplyPan();
    }
    if (playState_.load() == kPlayWaiting && IsReady()) Play();
    if (pauseState_.load() == kPausing && pauseFade_.Value() <= 0.0f) {
        if (voice_ != nullptr) voice_->Pause();
        pauseState_.store(kPaused);
    }
    if (playState_.load() == kFinishWaiting && playFade_.Value() <= 0.0f) {
        if (voice_ != nullptr) voice_->Stop();
    }
    if (voice_ != nullptr) voice_->Update(elapsed);
    if (playState_.load() != kPlayWaiting && pauseState_.load() != kPaused) playTime_ += static_cast<uint32_t>(elapsed);
}

// Works for finished or unplayed sounds and refuses other states with 255, since their voice may
// still be in use. SoundManager::Update deletes the sound after a 0.
uint8_t SoundImpl::ReleaseVoice() {
    const int32_t state = playState_.load();
    if (state != kFinished && state != kReady) {
        SndLogWarn("sound can't destroy!! [id:%d][state:%d]", static_cast<int>(handle_), static_cast<int>(state));
        return 255;
    }
    delete voice_;  // releases the mixer source, waiting for a mix in progress
    voice_ = nullptr;
    return 0;
}

// ---- positional sound ----------------------------------------------------------------------

float SndListenerMatrix[4][4] = {};

void SoundImpl::Update3D() {
    if (!is3D_ || twoDimensional_) {
        attenuation_ = 1.0f;
        pan3D_ = 0.0f;
        return;
    }
    if (maxDistance_ <= 0.0f) {
        attenuation_ = 0.0f;
        return;
    }
    float local[3];
    for (int i = 0; i < 3; ++i) {
        local[i] = SndListenerMatrix[i][0] * position_[0] + SndListenerMatrix[i][1] * position_[1] +
                   SndListenerMatrix[i][2] * position_[2] + SndListenerMatrix[i][3] * position_[3];
    }
    const float x = local[0], z = local[2];
    const float distance = std::sqrt(x * x + local[1] * local[1] + z * z);
    if (distance <= minDistance_) {
        attenuation_ = 1.0f;
    } else if (maxDistance_ <= minDistance_) {
        attenuation_ = 0.0f;  // no range to fade over: beyond the minimum is beyond the maximum
    } else {
        // Falls off in a straight line: with a minimum of 2 and a maximum of 10, distance 4 gives
        // 6 / 8 = 0.75, and from 10 on the result is 0.
        attenuation_ = std::max(0.0f, (maxDistance_ - distance) / (maxDistance_ - minDistance_));
    }
    // The pan runs from -1 to 1, and fabs makes front and back alike: x = 1 with z = 1 or z = -1
    // gives 0.5. With x and z both 0 there is no sideways direction, so the earlier pan stays.
    if (x != 0.0f || z != 0.0f) pan3D_ = std::atan2(x, std::fabs(z)) * 2.0f / std::numbers::pi_v<float>;
}

namespace {

void Normalise(float v[3]) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector has no direction and stays zero instead of being divided by 0.
    if (length == 0.0f) return;
    for (int i = 0; i < 3; ++i) v[i] /= length;
}

// The output must not be one of the inputs, whose elements are still read after the first write.
// Swapping a and b flips the sign.
void Cross(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

void SetRows(const float r[3], const float u[3], const float f[3], float px, float py, float pz) {
    const float* rows[3] = {r, u, f};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) SndListenerMatrix[i][j] = rows[i][j];
        // Minus the dot product of the axis and the listener position, which maps the listener to
        // the origin. With unrotated axes and the listener at x = 3, a sound at x = 5 gets a local
        // x of 2.
        SndListenerMatrix[i][3] = -(rows[i][0] * px + rows[i][1] * py + rows[i][2] * pz);
    }
    SndListenerMatrix[3][0] = SndListenerMatrix[3][1] = SndListenerMatrix[3][2] = 0.0f;
    SndListenerMatrix[3][3] = 1.0f;
}

}  // namespace

void SndApplyListenerVectors(float px, float py, float pz, float fx, float fy, float fz, float ux, float uy,
                             float uz) {
    // The third axis is the negated input vector. Input (0, 0, -1) with up (0, 1, 0) gives the
    // rows (1, 0, 0), (0, 1, 0) and (0, 0, 1).
    float f[3] = {-fx, -fy, -fz};
    Normalise(f);
    const float up[3] = {ux, uy, uz};
    float r[3];
    Cross(up, f, r);
    Normalise(r);
    float u[3];
    // Rebuilt from the other two axes, so the given up vector need not be at a right angle to the
    // direction, though it must not be parallel to it.
    Cross(f, r, u);
    SetRows(r, u, f, px, py, pz);
}

// Angles are in radians. The rows come out at unit length and at right angles, so nothing is
// normalised; three zero angles give the unrotated axes.
void SndApplyListenerAngles(float px, float py, float pz, float a, float b, float c) {
    const float sa = std::sin(a), ca = std::cos(a), sb = std::sin(b), cb = std::cos(b), sc = std::sin(c),
                cc = std::cos(c);
    const float r[3] = {cb * cc, cb * sc, -sb};
    const float u[3] = {sa * sb * cc - ca * sc, sa * sb * sc + ca * cc, sa * cb};
    const float f[3] = {ca * sb * cc + sa * sc, ca * sb * sc - sa * cc, ca * cb};
    SetRows(r, u, f, px, py, pz);
}

}  // namespace KORV
