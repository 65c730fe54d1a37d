// Instance rules: before a sound starts, its header's rule block decides which playing
// sounds count as the same kind, what happens to them, and whether the new one plays.
#include <cstring>
#include <vector>

#include "sound/akb_reader.h"
#include "sound/sound_library.h"

namespace KORV {

// Below 1 means no limit, so by default the count of live sounds at the end of CheckInstanceRules
// is skipped.
int32_t SoundSystem::GlobalSoundLimit = -1;

namespace {

constexpr size_t kBlockSize = 28;  // up to the first rule
// Four single bytes, two 4-byte condition values, then the rule's 12-byte action at offset 12.
constexpr size_t kRuleSize = 24;

// Little-endian and built byte by byte, so the pointer needs no alignment: bytes 34 12 give
// 0x1234.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
float ReadFloat(const uint8_t* p) {
    const uint32_t bits = Read32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The rule block of a sound's header, or null.
const uint8_t* RuleBlock(SoundImpl* sound) {
    const uint8_t* header = sound->GetHeader();
    const int64_t offset = SndGetAkbRuleBlockOffset(header);
    return offset < 0 ? nullptr : header + offset;
}

// A code that is not listed never holds.
template <class T>
bool Compare(uint8_t how, T left, T right) {
    switch (how) {
        case 0x00: return left >= right;
        case 0x10: return left > right;
        case 0x20: return left < right;
        case 0x30: return left <= right;
        case 0x40: return left == right;
        case 0x50: return left != right;
        default: return false;
    }
}

// The low four bits choose what is measured and the high four how it is compared: 0x21 with value
// 500 asks whether the other sound's play time is below 500. Kind 0 holds whatever the high bits
// say.
bool Condition(uint8_t condition, uint32_t value, SoundImpl* other, SoundImpl* self, int32_t passed) {
    const uint8_t kind = condition & 0x0F;
    const uint8_t how = condition & 0xF0;
    if (kind == 0) return true;
    if (condition >= 0x60) return false;
    switch (kind) {
        case 1: return Compare<int32_t>(how, static_cast<int32_t>(other->GetPlayTime()), static_cast<int32_t>(value));
        case 2: {
            // For this kind the four bytes hold a float, so the bits are copied, not converted.
            float right;
            std::memcpy(&right, &value, sizeof right);
            return Compare<float>(how, other->GetEffectiveVolume(), right);
        }
        // Tests a number of sounds, not a property of `other`: those that got through the filters
        // or, later, those that hit the last rule with any hit.
        case 4: return Compare<int32_t>(how, passed, static_cast<int32_t>(value));
        case 5: return Compare<int32_t>(how, other->GetPriority(), static_cast<int32_t>(value));
        case 6:
            if (!other->groupTagFlag_ || !self->groupTagFlag_) return false;
            return Compare<int32_t>(how, other->groupTag_, self->groupTag_);
        default: return false;
    }
}

}  // namespace

// Answers 1 when this sound may play, 0 when not. The filters mark the sounds concerned, the rules
// raise a level, and the action stored for that level is applied to the marked sounds and to this
// one. The global limit comes last and holds for sounds without a rule block too.
uint8_t SoundImpl::CheckInstanceRules() {
    uint8_t result = 1;
    const uint8_t* block = RuleBlock(this);
    if (block != nullptr) {
        // Sounds it acts on are changed directly, under the list lock, before this
        // sound's voice exists.
        std::lock_guard<std::mutex> lock(SndSoundListLock());
        FixedList<SoundImpl*>& list = SndSoundList();
        std::vector<SoundImpl*> sounds;
        // The copy keeps the list order, which settles ties when one sound is picked below.
        for (int32_t i = list.First(); i != -1; i = list.At(i)->next) sounds.push_back(list.At(i)->value);

        const uint16_t target = Read16(block + 4);
        const uint8_t flags = block[6];
        const uint8_t rules = block[7];
        const uint32_t low = Read32(block + 8), high = Read32(block + 12);
        const uint32_t id = SndGetAkbSoundId(GetHeader());
        int32_t passed = 0;
        for (SoundImpl* s : sounds) {
            // Cleared before the tests that skip a sound, so no count from an earlier check
            // reaches the rule loop.
            s->ruleMatchCount_ = 0;
            if (s == this || s->GetPlayState() != kPlaying) continue;
            const uint32_t other = SndGetAkbSoundId(s->GetHeader());
            if (flags & 0x01) {
                // A sound without a rule block of its own gets through this filter.
                const uint8_t* theirs = RuleBlock(s);
                if (theirs != nullptr && Read16(theirs + 2) != target) continue;
            }
            if ((flags & 0x02) && (other < low || other > high)) continue;
            if ((flags & 0x04) && other != id) continue;
            // Ids 12345 and 12999 belong together, as both divide to 12.
            if ((flags & 0x08) && other / 1000 != id / 1000) continue;
            if ((flags & 0x10) && !(s->groupTagFlag_ && groupTagFlag_ && s->groupTag_ == groupTag_)) continue;
            s->ruleMatchCount_ = 1;
            ++passed;
        }
        if (passed > 0) {
            int32_t level = 1;
            // The last rule with a hit decides the level: rule 0 gives 2, rule 1 gives 3. `passed`
            // changes only after the inner loop, so one rule tests all sounds against the same
            // count.
            for (uint32_t k = 0; k < rules; ++k) {
                const uint8_t* rule = block + kBlockSize + k * kRuleSize;
                int32_t hits = 0;
                for (SoundImpl* s : sounds) {
                    if (s->ruleMatchCount_ <= 0) continue;
                    const uint8_t count = rule[3];
                    bool holds = false;
                    if (count > 0) {
                        const bool first = Condition(rule[0], Read32(rule + 4), s, this, passed);
                        if (count == 1) {
                            holds = first;
                        } else {
                            const bool second = Condition(rule[1], Read32(rule + 8), s, this, passed);
                            holds = rule[2] == 0 ? (first && second) : second;
                        }
                    }
                    if (holds) {
                        ++s->ruleMatchCount_;
                        ++hits;
                    }
                }
                if (hits > 0) {
                    level = static_cast<int32_t>(k) + 2;
                    passed = hits;
                }
            }
            // Level 1 takes the block's own action at 16; level 3 takes that of rule 1, at 28 + 24
            // + 12 = 64. Above level 5 nothing is done and the new sound is not refused here.
            if (level <= 5) {
                const uint8_t* action = level == 1 ? block + 16 : block + kBlockSize + (level - 2) * kRuleSize + 12;
                const uint8_t newAction = action[0], othersAction = action[1];
                const uint32_t newParam = Read32(action + 4), othersParam = Read32(action + 8);
                SoundImpl* candidate = nullptr;
                float bound = 1.1f;
                for (SoundImpl* s : sounds) {
                    // Reaching the level takes a hit on every rule up to the deciding one: at
                    // level 3, a sound that missed rule 0 has count 2 and is left alone.
                    if (s->ruleMatchCount_ != level) continue;
                    switch (othersAction) {
                        case 1: s->StopNow(); break;
                        case 3: s->Stop(static_cast<int32_t>(othersParam)); break;
                        case 5:
                            // The lowest priority is picked; on a tie the earlier sound in the
                            // list stays.
                            if (candidate == nullptr || s->GetPriority() < candidate->GetPriority()) candidate = s;
                            break;
                        case 7:
                            // The low byte is a percentage and the rest the second argument:
                            // 0x0003E832 gives 0.5 and 1000.
                            s->SetRuleVolume(static_cast<float>(othersParam & 0xFF) * 0.01f,
                                             static_cast<int32_t>(othersParam) >> 8);
                            break;
                        case 8:
                            if (candidate == nullptr) candidate = s;
                            break;
                        case 13:
                            if (s->GetEffectiveVolume() < bound) {
                                bound = s->GetEffectiveVolume();
                                candidate = s;
                            }
                            break;
                        default: break;
                    }
                }
                // Cases 5, 8 and 13 only pick a sound, so at most one is stopped, after all have
                // been compared.
                if (candidate != nullptr) candidate->Stop(0);
                if (newAction == 1) {
                    // Put to rest at 0 first, because Set starts from the current value; the sound
                    // then fades in from silence.
                    ruleVolume_ = InterpolatedParam{0.0f, 0.0f, 0, 0, 0};
                    ruleVolume_.Set(1.0f, static_cast<int32_t>(newParam));
                } else if (newAction == 7) {
                    // The action on the other sounds has already taken effect, although this one
                    // is refused.
                    result = 0;
                } else if (newAction == 10) {
                    // The same bytes as newParam, read as a float; duration 0 makes it a fixed
                    // volume.
                    ruleVolume_ = InterpolatedParam{0.0f, ReadFloat(action + 4), 0, 0, 0};
                }
            }
        }
    }
    const int32_t limit = SoundSystem::GlobalSoundLimit;
    if (result != 0 && limit >= 1) {
        // The rule block's guard has ended by here, as it must: a thread cannot lock the same
        // std::mutex twice.
        std::lock_guard<std::mutex> lock(SndSoundListLock());
        FixedList<SoundImpl*>& list = SndSoundList();
        // The live count cannot exceed the list length, so a short list needs no look at the
        // states.
        if (list.Count() > static_cast<uint32_t>(limit)) {
            int32_t live = 0;
            for (int32_t i = list.First(); i != -1; i = list.At(i)->next) {
                const int32_t state = list.At(i)->value->GetPlayState();
                if (state >= kReady && state <= kFinishWaiting) ++live;
            }
            if (live > limit) result = 0;
        }
    }
    return result;
}

}  // namespace KORV
