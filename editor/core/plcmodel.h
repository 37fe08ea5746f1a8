#pragma once

struct ModelState {};
