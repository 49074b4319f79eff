// Every message table, record and enumeration of the game server's protocol, as flatc
// generates them from the schema.
#pragma once

#include <flatbuffers/flatbuffers.h>

#include "protocol/commands_generated.h"
#include "protocol/messages_generated.h"

// The typed reads hand out vectors of scalars in place; that needs the wire's byte order.
static_assert(FLATBUFFERS_LITTLEENDIAN, "the protocol code assumes a little-endian host");
