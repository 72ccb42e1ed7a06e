#include "player/modulation/xm_envelope.h"

#include <algorithm>

namespace {

// 16.16 limits of an envelope's value: outputs stay within 0..64 whatever the file holds.
constexpr std::int32_t kMaxEnvelopeValue = XmMaxVolume * XmFixedOne;

// The fields of one envelope in the instrument and in the channel, chosen by kind.
struct EnvelopeFields {
    std::array<XmEnvelopePoint, XmEnvelopePoints> XmInstrument::*points;
    std::uint8_t XmInstrument::*pointCount;
    std::uint8_t XmInstrument::*sustainPoint;
    std::uint8_t XmInstrument::*loopStartPoint;
    std::uint8_t XmInstrument::*loopEndPoint;
    std::uint8_t XmInstrument::*type;
    std::int32_t XmChannel::*position;
    std::int32_t XmChannel::*point;
    std::int32_t XmChannel::*slope;
    std::int32_t XmChannel::*value;
    std::int32_t XmChannel::*output;
    std::uint8_t XmChannel::*ended;
    std::uint8_t changedFlag;
};

constexpr EnvelopeFields kVolumeFields{&XmInstrument::volumeEnvelope,
                                       &XmInstrument::volumePointCount,
                                       &XmInstrument::volumeSustainPoint,
                                       &XmInstrument::volumeLoopStartPoint,
                                       &XmInstrument::volumeLoopEndPoint,
                                       &XmInstrument::volumeEnvelopeType,
                                       &XmChannel::volumeEnvelopePosition,
                                       &XmChannel::volumeEnvelopePoint,
                                       &XmChannel::volumeEnvelopeSlope,
                                       &XmChannel::volumeEnvelopeValue,
                                       &XmChannel::envelopeVolume,
                                       &XmChannel::volumeEnvelopeEnded,
                                       XmVolumeChanged};

constexpr EnvelopeFields kPanningFields{&XmInstrument::panningEnvelope,
                                        &XmInstrument::panningPointCount,
                                        &XmInstrument::panningSustainPoint,
                                        &XmInstrument::panningLoopStartPoint,
                                        &XmInstrument::panningLoopEndPoint,
                                        &XmInstrument::panningEnvelopeType,
                                        &XmChannel::panningEnvelopePosition,
                                        &XmChannel::panningEnvelopePoint,
                                        &XmChannel::panningEnvelopeSlope,
                                        &XmChannel::panningEnvelopeValue,
                                        &XmChannel::envelopePanning,
                                        &XmChannel::panningEnvelopeEnded,
                                        XmPanningChanged};

const EnvelopeFields& FieldsFor(XmEnvelopeKind kind) {
    return kind == XmEnvelopeKind::Volume ? kVolumeFields : kPanningFields;
}

// One envelope of one instrument as the stepping sees it. The loader keeps point counts at 12
// or below; the count is limited here as well, so no point past the twelfth is ever read.
// Point values above 64 (the format's range) count as 64.
struct EnvelopeView {
    const XmEnvelopePoint* points;
    int count;

    int tick(int i) const { return points[i].tick; }
    int value(int i) const { return std::min<int>(points[i].value, XmMaxVolume); }

    // Change per tick from point i to point i + 1, 16.16, truncated toward zero.
    std::int32_t slope(int i) const {
        const int ticks = tick(i + 1) - tick(i);
        if (ticks == 0) {
            return 0;
        }
        return (value(i + 1) - value(i)) * XmFixedOne / ticks;
    }
};

EnvelopeView ViewOf(const XmInstrument& instrument, const EnvelopeFields& f) {
    const int count = std::min<int>(instrument.*f.pointCount, XmEnvelopePoints);
    return {(instrument.*f.points).data(), count};
}

std::int32_t ClampValue(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, kMaxEnvelopeValue));
}

// The envelope has reached its point: loop jump, output the point's value,
// end at the last point, hold at the sustain point, else set out toward the next point.
void ReachPoint(XmChannel& channel, const XmInstrument& instrument, const EnvelopeFields& f,
                const EnvelopeView& envelope) {
    const std::uint8_t type = instrument.*f.type;
    std::int32_t& point = channel.*f.point;
    // Loop points at or past the point count (which the loader already rules out) never jump.
    const int loopStart = instrument.*f.loopStartPoint;
    if ((type & XmEnvelopeLoop) && point == instrument.*f.loopEndPoint && loopStart < envelope.count) {
        point = loopStart;
        channel.*f.position = envelope.tick(point);
    }
    channel.*f.output = envelope.value(point);
    if (point >= envelope.count - 1) {
        channel.*f.ended = 1;
        return;
    }
    if ((type & XmEnvelopeSustain) && point == instrument.*f.sustainPoint && !channel.released) {
        return;
    }
    channel.*f.value = envelope.value(point) * XmFixedOne;
    channel.*f.slope = envelope.slope(point);
    point += 1;
    channel.*f.position += 1;
    channel.*f.output = channel.*f.value >> 16;
}

}  // namespace

// A point counts as reached once the position is at or past its tick. In a well-formed envelope
// (ticks increasing) the position never passes the tick of the point it approaches, so this is
// the same as reaching it exactly; with ticks that do not increase it makes the envelope move on
// to the next point instead of sliding by the slope for ever, and the value stays within 0..64.
void XmStepEnvelope(XmChannel& channel, const XmInstrument& instrument, XmEnvelopeKind kind) {
    const EnvelopeFields& f = FieldsFor(kind);
    channel.updateFlags |= f.changedFlag;
    if (channel.*f.ended) {
        return;
    }
    const EnvelopeView envelope = ViewOf(instrument, f);
    if (envelope.count < 1) {
        channel.*f.ended = 1;
        return;
    }
    std::int32_t& point = channel.*f.point;
    point = std::clamp<std::int32_t>(point, 0, envelope.count - 1);
    if (channel.*f.position >= envelope.tick(point)) {
        ReachPoint(channel, instrument, f, envelope);
        return;
    }
    channel.*f.value = ClampValue(std::int64_t{channel.*f.value} + channel.*f.slope);
    channel.*f.position += 1;
    channel.*f.output = channel.*f.value >> 16;
}

void XmSetVolumeEnvelopePosition(XmChannel& channel, const XmInstrument& instrument, int tick) {
    if (!(instrument.volumeEnvelopeType & XmEnvelopeOn)) {
        return;
    }
    const EnvelopeView envelope = ViewOf(instrument, kVolumeFields);
    const int n = envelope.count;
    if (n < 2) {
        return;
    }
    int i = 0;
    if (tick > envelope.tick(1)) {
        i = n;
        for (int k = 1; k + 1 < n; ++k) {
            if (tick <= envelope.tick(k + 1)) {
                i = k;
                break;
            }
        }
    }
    if (i >= n - 1) {
        channel.volumeEnvelopePoint = i;
        channel.volumeEnvelopeEnded = 1;
        channel.envelopeVolume = envelope.value(n - 1);
        return;
    }
    channel.volumeEnvelopeEnded = 0;
    channel.volumeEnvelopePosition = tick;
    channel.volumeEnvelopeSlope = envelope.slope(i);
    // Only a malformed first point (tick after t) can put this outside 0..64; it is limited.
    channel.volumeEnvelopeValue =
        ClampValue(std::int64_t{envelope.value(i)} * XmFixedOne +
                   std::int64_t{tick - envelope.tick(i)} * channel.volumeEnvelopeSlope);
    channel.envelopeVolume = channel.volumeEnvelopeValue >> 16;
    channel.volumeEnvelopePoint = i + 1;
}

void XmResetEnvelopes(XmChannel& channel) {
    channel.volumeEnvelopePosition = 0;
    channel.volumeEnvelopePoint = 0;
    channel.volumeEnvelopeSlope = 0;
    channel.panningEnvelopePosition = 0;
    channel.panningEnvelopePoint = 0;
    channel.panningEnvelopeSlope = 0;
    channel.volumeEnvelopeEnded = 0;
    channel.panningEnvelopeEnded = 0;
}
