// The source the shared precompiled header is built with; it holds no code.
