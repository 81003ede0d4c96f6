# measure.praat GRID STEP FRAMES: reads a KlattGrid, synthesizes it with To Sound and prints, at
# the middle of each of FRAMES frames STEP seconds long, "time f0 F1 F2 F3" of Praat's own
# pitch (ac) and formant (burg) tracks of the sound; --undefined-- where it finds none.
form Measure a KlattGrid
  sentence grid
  positive step
  natural frames
endform
Read from file: grid$
sound = To Sound
selectObject: sound
pitch = To Pitch: 0.005, 75, 600
selectObject: sound
# A ceiling of 4000 Hz with 4.5 formants keeps Burg from splitting the wide region between F2
# and F3 of these five-formant tables into a spurious formant.
formant = To Formant (burg): 0.005, 4.5, 4000, 0.025, 50
for k to frames
  t = (k - 0.5) * step
  selectObject: pitch
  f0 = Get value at time: t, "Hertz", "linear"
  selectObject: formant
  f1 = Get value at time: 1, t, "hertz", "linear"
  f2 = Get value at time: 2, t, "hertz", "linear"
  f3 = Get value at time: 3, t, "hertz", "linear"
  appendInfoLine: t, " ", f0, " ", f1, " ", f2, " ", f3
endfor
