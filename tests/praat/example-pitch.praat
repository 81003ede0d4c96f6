# example-pitch.praat GRID SOUND STEP: prints, every STEP seconds, "time tier_f0 voicing_db
# measured_f0": the pitch and voicing amplitude tiers of the KlattGrid GRID, and Praat's pitch (ac)
# of the recording SOUND (--undefined-- where unvoiced).
form Example pitch
  sentence grid
  sentence sound
  positive step
endform
grid = Read from file: grid$
tier = Extract pitch tier
selectObject: grid
voicing = Extract voicing amplitude tier
recording = Read from file: sound$
pitch = To Pitch: 0.005, 75, 600
duration = Get total duration
for k from 0 to duration / step - 1
  t = k * step
  selectObject: tier
  expected = Get value at time: t
  selectObject: voicing
  db = Get value at time: t
  selectObject: pitch
  measured = Get value at time: t, "Hertz", "linear"
  appendInfoLine: t, " ", expected, " ", db, " ", measured
endfor
