#pragma once

// The maker's web page, opened by the credit button. Change it here.
inline constexpr const char* kMakerWebAddress = "https://dod-entertainment.example/";
