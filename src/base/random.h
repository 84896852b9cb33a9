#pragma once
// The program's one random source: a 32-bit linear congruential generator. Every part of the
// program that picks at random (the next picture, the transition, the random shapes, the melody
// order) draws from it, so a seed fixes a whole run.

#include <cstdint>

// Returns an integer from 0 to n − 1: the seed steps to seed × 134775813 + 1 (mod 2^32), then
// the result is the high 32 bits of the 64-bit product seed × n.
std::int32_t Random(std::int32_t n);

// Seeds from the time of day in UTC: ((h × 60 + m) × 60 + s) × 1000 + ms.
void Randomize();

std::uint32_t RandSeed();
void SetRandSeed(std::uint32_t seed);

// The seed Randomize derives from a time of day; exposed for tests.
std::uint32_t SeedFromTimeOfDay(int hours, int minutes, int seconds, int milliseconds);
