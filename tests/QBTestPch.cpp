// The one unit of the object libraries that precompile the headers the test executables share.
