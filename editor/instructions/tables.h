#pragma once

struct InstructionTables {};
