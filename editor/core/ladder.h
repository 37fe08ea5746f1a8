#pragma once

struct LadderState {};
struct ProgramState {};
struct DocumentState {};
