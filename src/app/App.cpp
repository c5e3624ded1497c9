// The application object arrives here.
