#pragma once
// Included by the engine's private headers, which only the engine's own targets (the
// engine, its unit tests, benchmarks and fuzzers) may see: the game and the program see
// the public headers, never the insides or the libraries behind them.
#ifndef BEEYARD_ENGINE_INSIDE
#error "a private header of the engine: include one of its public headers instead"
#endif
