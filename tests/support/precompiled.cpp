// Builds the tests' precompiled header (support/precompiled.h) once, for every test program to reuse.
