#pragma once

struct CommState {};
