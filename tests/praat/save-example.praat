# save-example.praat GRID: writes Praat's own "Create KlattGrid example" to GRID as text.
form Save the example
  sentence grid
endform
Create KlattGrid example
Save as text file: grid$
