// The main window and its parts arrive here.
