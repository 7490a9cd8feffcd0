// qbfe-probe's driver of the graphics test ("--grphtest DIR").
#pragma once

class QString;
class TQuorbexMainForm;

// Drives the graphics test that the window's "/GrphTest" command line starts: once each test's commands have run it
// writes DIR/test-NNN.png (the imaging panel and every visualisation window left open, side by side) and prints
// test|N|drawn|FILE|SECONDS, test|N|blank|FILE|SECONDS or test|N|failure|REASON|SECONDS, then presses F9; after the
// last test the run's figures (figure|NAME|VALUE), DIR/sheet.png of all the images, and the F9 that closes the
// window. A test still running after 300 s is a failure "timeout" and ends the run. Returns the exit code (0 when
// every test drew and the window closed).
int RunGraphicsTestDriver(TQuorbexMainForm& AForm, const QString& ADir);
