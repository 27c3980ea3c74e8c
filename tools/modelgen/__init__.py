"""The house kit and props as code: low-poly meshes, procedural textures, glTF 2.0 binary files."""
