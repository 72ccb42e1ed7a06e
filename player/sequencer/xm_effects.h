#pragma once
// The volume column and the effects, each with a row-tick part and a later-tick part, reached
// through tables indexed by effect number (xm_effects_row.cpp, xm_effects_later.cpp,
// xm_effects_extended.cpp, xm_volume_column.cpp).

#include <cstdint>

#include "player/sequencer/xm_channel_tick.h"

// Effect numbers of the XM format that the tables below name.
enum XmEffect : std::uint8_t {
    XmFxArpeggio = 0x00,
    XmFxPortamentoUp = 0x01,
    XmFxPortamentoDown = 0x02,
    XmFxTonePortamento = 0x03,
    XmFxVibrato = 0x04,
    XmFxTonePortamentoVolumeSlide = 0x05,
    XmFxVibratoVolumeSlide = 0x06,
    XmFxTremolo = 0x07,
    XmFxSetPanning = 0x08,
    XmFxSampleOffset = 0x09,
    XmFxVolumeSlide = 0x0A,
    XmFxPositionJump = 0x0B,
    XmFxSetVolume = 0x0C,
    XmFxPatternBreak = 0x0D,
    XmFxExtended = 0x0E,
    XmFxSetSpeed = 0x0F,
    XmFxSetGlobalVolume = 0x10,      // G
    XmFxGlobalVolumeSlide = 0x11,    // H
    XmFxKeyOff = 0x14,               // K
    XmFxSetEnvelopePosition = 0x15,  // L
    XmFxPanningSlide = 0x19,         // P
    XmFxMultiRetrigger = 0x1B,       // R
    XmFxTremor = 0x1D,               // T
    XmFxExtraFinePortamento = 0x21,  // X
};

// Row-tick effects exist for numbers 1..0x21, later-tick effects for 0..0x1D.
inline constexpr std::uint8_t XmLastRowEffect = 0x21;
inline constexpr std::uint8_t XmLastLaterEffect = 0x1D;

// The row-tick part of the cell's effect (1..0x21) and its later-tick part (0..0x1D); other
// numbers do nothing.
void XmEffectRow(XmChannelTick& tick);
void XmEffectLater(XmChannelTick& tick);

// The E sub-effects (x = high nibble of the parameter), row tick and later ticks.
void XmExtendedRow(XmChannelTick& tick);
void XmExtendedLater(XmChannelTick& tick);

// The volume column byte, row-tick part and later-tick part.
void XmVolumeColumnRow(XmChannelTick& tick);
void XmVolumeColumnLater(XmChannelTick& tick);

// True for the effects that move the song position or its timing (B, D, E6y, EEy, F): all that
// the song-length scan needs of a row.
bool XmIsFlowEffect(const XmCell& cell);

// Volume slide of effects 5, 6 and A on later ticks, by the shared memory.
void XmVolumeSlide(XmChannel& channel);
