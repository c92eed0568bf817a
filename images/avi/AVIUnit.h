#pragma once

class TMovieReference;
class TMovieWriter;

// A new AVI movie or AVI writer; null without video support.
TMovieReference* NewAVIMovie();
TMovieWriter* NewAVIMovieWriter();

// Installs the AVI kind and writer into the image application's makers and the AVI
// classes into the class registry; the program calls it at start-up.
void InstallAVIMovies();
