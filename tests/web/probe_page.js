// The test page's addition to the shipped one (tests/web/CMakeLists.txt puts
// it in front of ship.js): the address's ?shots=N becomes the probe's one
// argument.
Module.arguments = [new URLSearchParams(location.search).get('shots') ?? '0'];
// The program's printing (its frame-work lines) goes to console.log as it is
// at the time of each line, not as it was when the program started, so that
// a driver that hears the console only by wrapping console.log after the
// page has loaded (WebKit's, engines.mjs) hears it too.
Module.print = (text) => console.log(text);
