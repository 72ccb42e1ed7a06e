#pragma once
// The tool's load rules: the player's rules for modules from anywhere, with a decoder for sample
// data stored as Ogg Vorbis streams (OXM files).

#include "player/loader/xm_load.h"

namespace xmcli {

// XmToolRules with the Vorbis decoder: a compressed sample is decoded at load, its channels
// mixed down to one (their average).
const XmLoadRules& toolLoadRules();

}  // namespace xmcli
