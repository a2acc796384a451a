"""The real-window test harness: private display servers, a python3-xlib
client that acts as the user and the window manager, the game run as a
command line and watched from outside, and checks of what its window shows.
See README.md in this folder."""
