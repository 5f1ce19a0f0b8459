"""What the report needs to know of a scene file: which objects carry a behaviour, and which objects a
behaviour's fields point at."""

import json


class SceneFile:
    def __init__(self, path):
        self.objects = json.load(open(path, encoding="utf-8"))["objects"]
        self.names = {item["id"]: item.get("name", "") for item in self.objects if "id" in item}

    def components(self, component):
        for item in self.objects:
            for part in item.get("components", []):
                if part.get("class") == component:
                    yield item, part.get("fields", {})

    def carriers(self, component):
        """Names of the objects that carry `component`."""
        return {item.get("name", "") for item, _ in self.components(component)}

    def referenced(self, component, field):
        """Names of the objects that the field `field` of every `component` points at."""
        names = set()
        for _, fields in self.components(component):
            target = fields.get(field)
            if isinstance(target, dict):
                target = target.get("object")
            if target in self.names:
                names.add(self.names[target])
        return names
