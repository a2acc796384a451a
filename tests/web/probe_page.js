// The test page's addition to the shipped one (tests/web/CMakeLists.txt puts
// it in front of ship.js): the address's ?shots=N becomes the probe's one
// argument.
Module.arguments = [new URLSearchParams(location.search).get('shots') ?? '0'];
