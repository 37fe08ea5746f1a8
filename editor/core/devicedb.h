#pragma once

struct DeviceDbState {};
