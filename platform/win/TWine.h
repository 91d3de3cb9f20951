#pragma once

// True when running under Wine rather than on Windows itself; Wine differs in a few
// documented places (the tests say where).
bool RunningUnderWine();
