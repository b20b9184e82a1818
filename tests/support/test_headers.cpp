// The source the tests' precompiled header is built with (cmake/Warnings.cmake):
// the header holds GoogleTest and GoogleMock, this file nothing of its own.
