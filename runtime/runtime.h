// The graphics-and-input runtime: everything a program built on it calls.
#pragma once

#include "runtime/array.h"
#include "runtime/display.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/fonts.h"
#include "runtime/images.h"
#include "runtime/input.h"
#include "runtime/program.h"
#include "runtime/shell.h"
#include "runtime/sound.h"
#include "runtime/strings.h"
#include "runtime/text.h"
#include "runtime/types.h"
