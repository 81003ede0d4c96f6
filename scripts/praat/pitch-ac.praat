# Pitch track of a sound file with To Pitch (ac), standard settings (0 = automatic time step,
# 75-600 Hz). Writes "time f0" lines to out$ (f0 = 0 for unvoiced frames).
form Pitch
  sentence file x.wav
  sentence out y.txt
endform
s = Read from file: file$
p = To Pitch (ac): 0, 75, 15, "no", 0.03, 0.45, 0.01, 0.35, 0.14, 600
n = Get number of frames
text$ = ""
for i to n
  t = Get time from frame number: i
  f = Get value in frame: i, "Hertz"
  if f = undefined
    f = 0
  endif
  text$ = text$ + fixed$ (t, 6) + " " + fixed$ (f, 3) + newline$
endfor
writeFile: out$, text$
